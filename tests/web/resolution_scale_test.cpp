// The page's resolution scale: a fixed choice stays put; Auto lowers a step after two late
// seconds, never below the last step, takes a stall (a hidden page, a scene loading) for no late
// frame, tries the step above after a while on time and waits twice as long when that ran late.
#include <gtest/gtest.h>

#include <functional>

#include "web/ResolutionScale.h"

namespace {

using web::ResolutionScale;

/// Frames at `fps` for `seconds` from `clock`; the percents drawn at, one at each change.
std::vector<int> run(ResolutionScale& scale, double& clock, double fps, double seconds) {
    std::vector<int> changes;
    for (double end = clock + seconds; clock < end; clock += 1 / fps)
        if (scale.frame(clock)) changes.push_back(scale.percent());
    return changes;
}

TEST(ResolutionScale, AFixedChoiceStaysWhateverTheFramesDo) {
    ResolutionScale scale;
    scale.choose(75);
    double clock = 0;
    EXPECT_TRUE(run(scale, clock, 20, 10).empty());
    EXPECT_EQ(scale.percent(), 75);
    scale.choose(60); // not a step: the nearest
    EXPECT_EQ(scale.chosen(), 50);
    scale.choose(1000);
    EXPECT_EQ(scale.percent(), 100);
}

TEST(ResolutionScale, AutoLowersAStepWhenFramesRunLateAndNeverBelowTheLast) {
    struct Case {
        const char* what;
        double fps, seconds;
        std::vector<int> changes;
    };
    const Case cases[] = {
        {"on time", 60, 10, {}},
        {"a little slow but not late", 54, 10, {}},
        {"late for one second only", 40, 1.2, {}},
        {"late", 40, 3.5, {75}},
        {"late for long", 30, 12, {75, 50}},
    };
    for (const Case& c : cases) {
        ResolutionScale scale;
        double clock = 0;
        EXPECT_EQ(run(scale, clock, c.fps, c.seconds), c.changes) << c.what;
    }
}

TEST(ResolutionScale, AStallIsNoLateFrame) {
    ResolutionScale scale;
    double clock = 0;
    run(scale, clock, 60, 2);
    for (int i = 0; i < 10; ++i) { // a page hidden, then shown: one long gap a time
        clock += 5;
        EXPECT_TRUE(run(scale, clock, 60, 1.5).empty());
    }
    clock += 0.5; // a scene's loading
    EXPECT_TRUE(run(scale, clock, 60, 3).empty());
    EXPECT_EQ(scale.percent(), 100);
}

TEST(ResolutionScale, AutoTriesTheStepAboveAgainAndWaitsLongerAfterATryThatRanLate) {
    ResolutionScale scale;
    double clock = 0;
    ASSERT_EQ(run(scale, clock, 40, 3.5), std::vector<int>{75});
    // On time at 75 %: after the first wait it tries 100 %, which runs late again: back to 75 %.
    EXPECT_TRUE(run(scale, clock, 60, ResolutionScale::kFirstWait - 2).empty());
    EXPECT_EQ(run(scale, clock, 60, 4), std::vector<int>{100});
    EXPECT_EQ(run(scale, clock, 40, 3.5), std::vector<int>{75});
    // The next try waits twice as long.
    EXPECT_TRUE(run(scale, clock, 60, 2 * ResolutionScale::kFirstWait - 3).empty());
    EXPECT_EQ(run(scale, clock, 60, 5), std::vector<int>{100});
    // This time it holds, and stays.
    EXPECT_TRUE(run(scale, clock, 60, 60).empty());
    EXPECT_EQ(scale.percent(), 100);
    // Choosing Auto again starts from the top.
    run(scale, clock, 30, 6);
    EXPECT_LT(scale.percent(), 100);
    scale.choose(ResolutionScale::kAuto);
    EXPECT_EQ(scale.percent(), 100);
}

} // namespace
