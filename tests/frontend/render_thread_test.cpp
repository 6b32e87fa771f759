// The window's drawing thread: jobs in the order handed over, one in flight, the context moved
// there and back, a context that cannot move leaving the jobs where they were handed over, and
// a game object touched in a job reported.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameThread.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "frontend/frame/RenderThread.h"

namespace {

/// Who held the context when, as the window's context hook would be asked.
struct ContextLog {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, bool>> calls;
    bool refuseElsewhere = false;
    std::thread::id owner = std::this_thread::get_id();

    fe::RenderThread::MakeCurrent hook() {
        return [this](bool current) {
            std::lock_guard lock(mutex);
            calls.emplace_back(std::this_thread::get_id(), current);
            return !(current && refuseElsewhere && std::this_thread::get_id() != owner);
        };
    }
};

TEST(RenderThread, RunsJobsInOrderApartAndGivesTheContextBack) {
    ContextLog log;
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;
    std::thread::id ranOn;
    {
        fe::RenderThread drawing(log.hook());
        ASSERT_TRUE(drawing.apart());
        // The first job is held up: handing it over does not wait for it, the next one does.
        std::atomic<bool> release{false}, firstDone{false};
        drawing.post([&] {
            while (!release)
                std::this_thread::yield();
            ranOn = std::this_thread::get_id();
            order.push_back(1);
            firstDone = true;
        });
        EXPECT_FALSE(firstDone) << "post waited for the job it handed over";
        release = true;
        drawing.post([&] { order.push_back(2); });
        EXPECT_TRUE(firstDone) << "a second job started before the first was done";
        drawing.run([&] { order.push_back(3); });
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_NE(ranOn, caller);
    ASSERT_EQ(log.calls.size(), 4u);
    // Let go here, taken there, let go there, taken back here.
    EXPECT_EQ(log.calls[0], std::make_pair(caller, false));
    EXPECT_EQ(log.calls[1], std::make_pair(ranOn, true));
    EXPECT_EQ(log.calls[2], std::make_pair(ranOn, false));
    EXPECT_EQ(log.calls[3], std::make_pair(caller, true));
}

TEST(RenderThread, AContextThatCannotMoveKeepsTheJobsOnTheCaller) {
    ContextLog log;
    log.refuseElsewhere = true;
    fe::RenderThread drawing(log.hook());
    EXPECT_FALSE(drawing.apart());
    std::thread::id ranOn;
    drawing.post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "the job did not run as it was handed over";
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.back(), std::make_pair(std::this_thread::get_id(), true))
        << "the caller was left without its context";
}

TEST(RenderThread, AFailingJobIsReportedAndTheNextStillRuns) {
    ContextLog log;
    fe::RenderThread drawing(log.hook());
    drawing.post([] { throw std::runtime_error("lost the context"); });
    try {
        drawing.wait();
        ADD_FAILURE() << "the job's failure was not reported";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "lost the context");
    }
    bool ran = false;
    drawing.run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(RenderThread, AGameObjectMadeOrLetGoOnTheDrawingThreadIsReported) {
    ContextLog log;
    eng::World world;
    eng::Scene scene(world, "Touched", -1);
    {
        fe::RenderThread drawing(log.hook());
        ASSERT_TRUE(drawing.apart());
        const size_t before = eng::game_thread::violations();
        drawing.run([] {}); // drawing alone touches nothing
        EXPECT_EQ(eng::game_thread::violations(), before);
        drawing.run([&] { scene.createObject("made where it is drawn"); });
        EXPECT_GT(eng::game_thread::violations(), before)
            << "an object made on the drawing thread went unseen";
    }
    // On the caller (no thread to move to) the same job is the game thread's own.
    log.refuseElsewhere = true;
    fe::RenderThread onCaller(log.hook());
    ASSERT_FALSE(onCaller.apart());
    const size_t before = eng::game_thread::violations();
    onCaller.run([&] { scene.createObject("made on the game thread"); });
    EXPECT_EQ(eng::game_thread::violations(), before);
    EXPECT_FALSE(eng::game_thread::forbidden());
}

} // namespace

#endif
