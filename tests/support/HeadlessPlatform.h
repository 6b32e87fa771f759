#pragma once
// A platform with no window for the frame's tests: a clock that moves 1/60 s a look, events handed
// in by the test, and plans counted instead of drawn. Only in a build with the window.
#ifdef RODAZ_HAS_FRONTEND
#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "frontend/frame/FramePlan.h"
#include "frontend/frame/Platform.h"
#include "frontend/view/SceneView.h"

namespace eng::testkit {

class HeadlessPlatform : public fe::Platform {
  public:
    explicit HeadlessPlatform(bool apart) : apart_(apart) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    ~HeadlessPlatform() override { ImGui::DestroyContext(); }

    std::deque<std::function<void(fe::PlatformEvents&)>> events;
    std::atomic<int> drawn{0}, thumbnails{0}, uploads{0};
    std::atomic<int> marksDrawn{0}; // runs of the last plan drawn over everything (the editor's handles)
    std::atomic<size_t> thumbnailSolids{0};
    std::mutex mutex;
    std::set<std::thread::id> drawingThreads;
    int polls = 0;
    /// Every plan carries the interface's lists (a screen with nothing over its view has none).
    bool expectInterface = true;

    /// The window's shape: a plain 1280 x 720 one unless a test turns it.
    Size shape{1280, 720, 1280, 720, 1, {}};
    Size size() const override { return shape; }
    /// A desktop's machine unless a test makes it a phone's.
    bool keyboard = true, windowResizes = true;
    bool hasKeyboard() const override { return keyboard; }
    bool resizable() const override { return windowResizes; }
    double seconds() const override { return clock_ += 1.0 / 60; }
    void pollEvents(fe::PlatformEvents& to) override {
        ++polls;
        while (!events.empty()) {
            auto e = std::move(events.front());
            events.pop_front();
            e(to);
        }
    }
    void startInterfaceFrame() override {
        ImGui::GetIO().DisplaySize = {1280, 720};
        ImGui::GetIO().DeltaTime = 1.0f / 60;
    }
    void setFullScreen(bool) override {}
    void keepAwake(bool) override {}
    fe::AudioOut* audio() override { return nullptr; }
    fe::RenderThread::MakeCurrent contextMover() override {
        return [apart = apart_](bool) { return apart; };
    }
    void uploadType() override { ++uploads; }
    void draw(fe::FramePlan& plan) override {
        noteThread();
        if (expectInterface) {
            EXPECT_GT(plan.ui.data()->CmdListsCount, 0) << "the interface's lists came along";
        }
        int over = 0;
        for (const auto& run : plan.geometry.runs())
            over += run.pass.over && run.count > 0;
        marksDrawn = over;
        ++drawn;
    }
    fe::Screenshot readScreen(int width, int height) override {
        noteThread();
        fe::Screenshot s;
        s.width = width;
        s.height = height;
        s.rgba.assign(size_t(width) * height * 4, 128);
        return s;
    }
    unsigned drawIntoTexture(const fe::ViewFrame& view, int, int) override {
        noteThread();
        thumbnailSolids += view.solids.size();
        return static_cast<unsigned>(++thumbnails);
    }

  private:
    void noteThread() {
        std::lock_guard lock(mutex);
        drawingThreads.insert(std::this_thread::get_id());
    }
    bool apart_;
    mutable double clock_ = 100;
};

} // namespace eng::testkit

#endif
