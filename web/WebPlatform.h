#pragma once
// The page's platform for the frame: SDL's window, context, events and sound as on the desktop,
// with the page's own screen. The canvas is drawn at its size in device pixels (times the
// resolution scale), and those pixels are the frame's window units: the layout gets them, the
// device pixel ratio as pixels per point and the page's safe-area insets, and taps are brought
// into them. The page putting itself away or back reaches the frame as the player leaving.
#include <deque>
#include <memory>

#include "frontend/frame/Platform.h"
#include "frontend/platform/SdlPlatform.h"
#include "web/ResolutionScale.h"

namespace web {

class WebPlatform : public fe::Platform {
  public:
    /// Takes over the canvas's size from SDL (which would make it the device pixel ratio's).
    explicit WebPlatform(std::unique_ptr<fe::SdlPlatform> sdl);

    Size size() const override;
    double seconds() const override { return sdl_->seconds(); }
    void pollEvents(fe::PlatformEvents& to) override;
    void startInterfaceFrame() override;
    void setFullScreen(bool on) override;
    int fullScreenNow() const override;
    bool hasKeyboard() const override;
    bool resizable() const override;
    void keepAwake(bool on) override;
    fe::AudioOut* audio() override { return sdl_->audio(); }
    fe::RenderThread::MakeCurrent contextMover() override { return sdl_->contextMover(); }
    bool scalesResolution() const override { return true; }
    void setResolution(int percent) override;
    int resolution() const override { return scale_.percent(); }

    void uploadType() override { sdl_->uploadType(); }
    void draw(fe::FramePlan& plan) override { sdl_->draw(plan); }
    fe::Screenshot readScreen(int width, int height) override { return sdl_->readScreen(width, height); }
    unsigned drawIntoTexture(const fe::ViewFrame& view, int width, int height) override {
        return sdl_->drawIntoTexture(view, width, height);
    }

    /// The page was put away (hidden, left) or is back: told to the frame at its next events.
    void away(bool left) { awayQueue_.push_back(left); }
    /// Canvas pixels per CSS pixel, as last measured.
    float cssScale() const { return measured_.density; }
    const ResolutionScale& scale() const { return scale_; }

  private:
    std::unique_ptr<fe::SdlPlatform> sdl_;
    ResolutionScale scale_;
    std::deque<bool> awayQueue_;
    bool touchFirst_; // a phone's or a tablet's page
    mutable Size measured_;
};

} // namespace web
