// The workbench's edit mode without a display: what a click, a drag, the wheel, two fingers and
// the keys do to the edit and its camera, and where a play from here is recorded to.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/ProcessValues.h"
#include "frontend/view/EditMarks.h"
#include "frontend/workbench/Workbench.h"
#include "game/DataRules.h"
#include "game/GameTypes.h"

namespace fs = std::filesystem;
using eng::Vec2;
using eng::Vec3;
using fe::PointerPhase;

namespace {

constexpr float kW = 1280, kH = 720;

struct EditModeTest : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<fe::Workbench> bench;
    fe::EditMode* edit = nullptr;

    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        fe::EditOptions options;
        options.addRules = [](eng::ContentLibrary& c) { game::addDataRules(c); };
        options.playing = &rt->content;
        bench = std::make_unique<fe::Workbench>(rt->world, options);
        ASSERT_TRUE(bench->startEditing("Lvl2", error)) << error;
        edit = &bench->edit;
        edit->setView(kW, kH);
    }
    /// Where a point of the world shows in the view, in pixels.
    Vec2 onScreen(Vec3 p) const {
        float x = 0, y = 0;
        EXPECT_TRUE(edit->camera().project(p, kW / kH, x, y));
        return {x * kW, y * kH};
    }
    void click(Vec2 at) {
        edit->pointer(PointerPhase::Down, -1, at);
        edit->pointer(PointerPhase::Up, -1, at);
    }
    void key(const std::string& name) {
        edit->key(name, true, false);
        edit->key(name, false, false);
    }
    eng::GameObject* at(const std::string& path) { return edit->world().scene().find(path); }
};

} // namespace

TEST_F(EditModeTest, TheLevelStandsAndAClickPicksWhatItPointsAt) {
    EXPECT_TRUE(bench->editing());
    EXPECT_TRUE(bench->steps(1.0f / 60).empty()) << "no step while it is edited";
    EXPECT_EQ(&bench->shownWorld(), &edit->world());
    edit->select("Squad1_1"); // and looked at
    click(onScreen(at("Squad1_1")->position() + Vec3{0, 1, 0}));
    EXPECT_EQ(edit->selected(), "Squad1_1");
    key("Escape");
    EXPECT_EQ(edit->selected(), "");
}

TEST_F(EditModeTest, TheCameraOrbitsPansAndZoomsWithTheMouseTheKeysAndTwoFingers) {
    const ed::EditCamera start = edit->camera();
    // The right button turns it.
    edit->mouseButton(3, PointerPhase::Down, {600, 300});
    edit->mouseButton(3, PointerPhase::Move, {700, 300});
    edit->mouseButton(3, PointerPhase::Up, {700, 300});
    EXPECT_NEAR(edit->camera().yaw, start.yaw + 30, 1e-3f);
    // The middle button slides the point looked at.
    edit->mouseButton(2, PointerPhase::Down, {600, 300});
    edit->mouseButton(2, PointerPhase::Move, {600, 400});
    edit->mouseButton(2, PointerPhase::Up, {600, 400});
    EXPECT_GT((edit->camera().target - start.target).length(), 1);
    // The wheel comes nearer, and the keys go back.
    const float d = edit->camera().distance;
    edit->wheel(2);
    EXPECT_LT(edit->camera().distance, d);
    key("PageDown");
    key("PageDown");
    EXPECT_GT(edit->camera().distance, d * 0.87f * 0.87f);
    key("LeftArrow");
    EXPECT_NEAR(edit->camera().yaw, start.yaw + 25, 1e-3f);
    // Two fingers drawn apart come nearer; a left drag away from any handle turns.
    const float before = edit->camera().distance;
    edit->pointer(PointerPhase::Down, 0, {500, 360});
    edit->pointer(PointerPhase::Down, 1, {700, 360});
    edit->pointer(PointerPhase::Move, 1, {900, 360});
    edit->pointer(PointerPhase::Up, 1, {900, 360});
    edit->pointer(PointerPhase::Up, 0, {500, 360});
    EXPECT_NEAR(edit->camera().distance, before * 0.5f, 1e-3f);
    EXPECT_EQ(edit->selected(), "") << "a pinch picks nothing";
    const float yaw = edit->camera().yaw;
    edit->pointer(PointerPhase::Down, -1, {100, 650});
    edit->pointer(PointerPhase::Move, -1, {150, 650});
    edit->pointer(PointerPhase::Up, -1, {150, 650});
    EXPECT_NEAR(edit->camera().yaw, yaw + 15, 1e-3f);
    EXPECT_EQ(edit->selected(), "") << "a drag picks nothing";
}

TEST_F(EditModeTest, AHandleDraggedIsOneStepShownAsItGoesAndTheKeysUndoIt) {
    edit->select("Rodaz");
    const Vec3 was = at("Rodaz")->position();
    const Vec3 to = was + Vec3{0, 0, 3};
    edit->pointer(PointerPhase::Down, -1, onScreen(was));
    edit->pointer(PointerPhase::Move, -1, onScreen(was + Vec3{0, 0, 1.5f}));
    edit->pointer(PointerPhase::Move, -1, onScreen(to));
    EXPECT_NEAR(at("Rodaz")->position().z, std::round(to.z * 2) / 2, 0.01f) << "shown as it goes";
    EXPECT_FALSE(edit->session()->canUndo());
    edit->pointer(PointerPhase::Up, -1, onScreen(to));
    EXPECT_EQ(at("Rodaz")->position().z, std::round(to.z * 2) / 2) << "let go on the grid";
    EXPECT_EQ(edit->session()->steps().size(), 1u);
    EXPECT_EQ(edit->selected(), "Rodaz");
    edit->key("LeftControl", true, false);
    key("Z");
    EXPECT_EQ(at("Rodaz")->position(), was);
    key("Y");
    EXPECT_EQ(at("Rodaz")->position().z, std::round(to.z * 2) / 2);
    edit->key("LeftControl", false, false);
    // A drag dropped (the window let go of) leaves the edit as it was.
    edit->pointer(PointerPhase::Down, -1, onScreen(at("Rodaz")->position()));
    edit->pointer(PointerPhase::Move, -1, onScreen(at("Rodaz")->position() + Vec3{4, 0, 0}));
    const Vec3 held = at("Rodaz")->position();
    edit->releaseAll();
    EXPECT_NE(at("Rodaz")->position(), held);
    EXPECT_EQ(edit->session()->steps().size(), 1u);
}

TEST_F(EditModeTest, TheHandleUnderTheMouseIsLitBeforeAnyPressAndGoesOutOffIt) {
    edit->select("Rodaz");
    const Vec3 was = at("Rodaz")->position();
    const std::vector<ed::Handle> hs =
        ed::handlesOf(edit->world().scene(), "Rodaz", edit->tool(), edit->camera().handleReach(was));
    ASSERT_GE(hs.size(), 4u) << "the place and its three arrows";
    ASSERT_EQ(hs[0].kind, ed::Handle::Place);
    ASSERT_EQ(hs[1].kind, ed::Handle::Axis);
    // The handles drawn in the edit's view with `light`, by their place in `hs`.
    auto drawn = [&](fe::HandleLight light) {
        fe::ViewFrame frame;
        edit->adjustView(frame);
        std::vector<int> lit;
        for (size_t i = 0; i < hs.size(); ++i)
            for (const fe::Solid& mark : frame.marks)
                if (mark.color == fe::handleColor(hs[i], light)) {
                    lit.push_back(static_cast<int>(i));
                    break;
                }
        return lit;
    };
    const Vec2 ball = onScreen(hs[0].at), knob = onScreen(hs[1].at), bare{40, kH - 40};
    auto hover = [&](Vec2 p) { edit->pointer(PointerPhase::Move, -1, p); };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<int> hovered, held;
    };
    const std::vector<Case> cases = {
        {"nothing under the mouse yet", [] {}, {}, {}},
        {"the mouse over the place's ball", [&] { hover(ball); }, {0}, {}},
        {"over the first arrow's knob, and only it", [&] { hover(knob); }, {1}, {}},
        {"off every handle", [&] { hover(bare); }, {}, {}},
        {"pressed: held, no longer only hovered",
         [&] {
             hover(ball);
             edit->pointer(PointerPhase::Down, -1, ball);
         },
         {},
         {0}},
        {"let go where it was: hovered again", [&] { edit->pointer(PointerPhase::Up, -1, ball); }, {0}, {}},
        {"the mouse left the window", [&] { edit->mouseLeft(); }, {}, {}},
        {"Shift held, so a press would pan",
         [&] {
             edit->key("LeftShift", true, false);
             hover(ball);
         },
         {},
         {}},
        {"Shift let go under a still mouse", [&] { edit->key("LeftShift", false, false); }, {0}, {}},
        {"a finger touched and lifted: no mouse there",
         [&] {
             edit->pointer(PointerPhase::Down, 0, knob);
             edit->pointer(PointerPhase::Up, 0, knob);
         },
         {},
         {}},
        {"the camera looks away under a still mouse",
         [&] {
             hover(ball);
             key("Home");
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(drawn(fe::HandleLight::Hovered), c.hovered) << c.what;
        EXPECT_EQ(drawn(fe::HandleLight::Held), c.held) << c.what;
    }
    const Vec2 now = onScreen(hs[0].at);
    EXPECT_GT(std::hypot(now.x - ball.x, now.y - ball.y), 0.1f * kH) << "the last case's camera moved";
    EXPECT_EQ(at("Rodaz")->position(), was) << "hovering and a press with no drag change nothing";
    EXPECT_FALSE(edit->session()->canUndo());
}

TEST_F(EditModeTest, APlayFromHereIsRecordedBesideTheScenesTests) {
    bench->togglePlayFromHere();
    ASSERT_TRUE(edit->playingFromHere()) << edit->message();
    EXPECT_FALSE(bench->editing());
    EXPECT_EQ(bench->steps(1.0f / 60).size(), 1u) << "the play steps";
    EXPECT_EQ(rt->world.sceneName(), "Lvl2");
    const fs::path tests = fs::path(RODAZ_DATA_DIR).parent_path() / "tests" / "scenarios" / "levels" / "lvl2";
    ASSERT_TRUE(fs::is_directory(tests));
    EXPECT_EQ(fs::path(bench->recordFile), tests / "played_from_here.json");
    bench->togglePlayFromHere();
    EXPECT_TRUE(bench->editing());
}

// Coming back from a play puts the process-wide values as the play found them: level 1's tour,
// begun in one play and left halfway, plays again in the next (its flag left set would keep the
// controls hidden in every play after it, and in the next test run in the same process).
TEST_F(EditModeTest, BackFromAPlayTheProcessWideValuesAreAsThePlayFoundThem) {
    game::resetProcessValues(); // a new game
    std::string error;
    ASSERT_TRUE(bench->startEditing("Lvl1", error)) << error;
    auto value = [](const char* name) { return eng::ProcessValues::instance().get(name).get<bool>(); };
    auto playUntilTheTourRuns = [&] {
        bench->togglePlayFromHere();
        EXPECT_TRUE(edit->playingFromHere()) << edit->message();
        for (int i = 0; i < 60 && !value("StartTour.IsRunning"); ++i)
            for (float step : bench->steps(1.0f / 60))
                rt->world.step(step);
        return value("StartTour.IsRunning");
    };
    for (int play = 1; play <= 2; ++play) {
        ASSERT_TRUE(playUntilTheTourRuns()) << "play " << play << ": the tour begins";
        EXPECT_TRUE(value("StartTour.CinematicPlayed")) << play;
        bench->togglePlayFromHere(); // halfway through it
        EXPECT_TRUE(bench->editing());
        EXPECT_FALSE(value("StartTour.IsRunning")) << play;
        EXPECT_FALSE(value("StartTour.CinematicPlayed")) << play;
    }
}

#else
TEST(EditMode, NeedsTheWindow) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
