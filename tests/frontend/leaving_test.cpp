// A player who leaves (the window loses focus or is minimised, the page is hidden) or holds the
// phone upright finds a level paused on its own pause menu when coming back, never a fight that
// went on; the menus are left as they were.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include "app/Runtime.h"
#include "engine/content/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/Picture.h"
#include "tests/support/Level1Window.h"

namespace {

struct Leaving : eng::testkit::Level1Window {
    eng::GameObject* pauseMenu() { return rt->world.scene().find("LevelPanel/PauseMenu"); }
    bool paused() {
        eng::Json v;
        std::string error;
        EXPECT_TRUE(eng::readPath(rt->world, "LevelPanel/ButtonsScript.OnPause", v, error)) << error;
        return v.is_boolean() && v.get<bool>();
    }
    /// Where she stands, to tell whether the fight goes on.
    eng::Vec3 heroine() { return rt->world.scene().find("Rodaz")->position(); }
};

TEST_F(Leaving, LosingFocusInALevelOpensThePauseMenuAndComingBackFindsItThere) {
    input->keyDown(shown, "W"); // running when the window goes
    frames(10);
    ASSERT_FALSE(paused());
    input->setAway(true);
    frames(2);
    EXPECT_TRUE(paused()) << "the same pause a tap on the pause button gives";
    EXPECT_TRUE(pauseMenu()->activeInHierarchy());
    EXPECT_FALSE(rt->world.scene().find("LevelPanel/NormalCanvas")->activeInHierarchy());
    EXPECT_EQ(rt->world.time().timeScale, 0.0f);
    EXPECT_FALSE(rt->world.input().keyHeld("W")) << "what was held is let go";
    const eng::Vec3 at = heroine();
    frames(120);
    input->setAway(false);
    frames(60);
    EXPECT_TRUE(paused()) << "back, she waits on the pause menu";
    EXPECT_EQ(rt->world.time().timeScale, 0.0f);
    EXPECT_EQ(heroine().x, at.x);
    EXPECT_EQ(heroine().z, at.z);
    // Resuming is the player's own choice, by the menu's button.
    bool resume = false;
    for (const pic::Element& e : shown.elements)
        resume = resume || (e.label == "Resume" && e.tapReachable);
    EXPECT_TRUE(resume);
}

TEST_F(Leaving, AwayOnTheDeathScreenLeavesItAsItWas) {
    // The death screen hides the play layer and waits for a choice: there is nothing to pause.
    std::string error;
    eng::GameObject* rodaz = rt->world.scene().find("Rodaz");
    ASSERT_TRUE(eng::writePath(rt->world, "Rodaz/PlayerAttributes.AmountHealth", 0.1, error)) << error;
    ASSERT_TRUE(eng::Button::invoke(*rodaz, "PlayerAttributes.TakeDamageFromBoss", 0, &error)) << error;
    frames(30);
    ASSERT_TRUE(rt->world.scene().find("DeathScreen/DeathCanvas")->activeInHierarchy());
    input->setAway(true);
    frames(30);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(pauseMenu()->activeInHierarchy());
    EXPECT_TRUE(rt->world.scene().find("DeathScreen/DeathCanvas")->activeInHierarchy());
}

TEST_F(Leaving, AnUprightScreenPausesTheLevelAndTurningItBackShowsThePauseMenu) {
    input->setScreen({eng::Vec2{1170, 2532}, 3, eng::Insets{0, 0, 141, 102}});
    frames(2);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(shown.portrait);
    for (const pic::Element& e : shown.elements)
        EXPECT_FALSE(e.tapReachable) << e.widget->gameObject().path() << " answers an upright screen";
    // Nothing of it reaches the game, not even the keys.
    input->keyDown(shown, "Escape");
    input->keyUp(shown, "Escape");
    frames(2);
    EXPECT_TRUE(paused()) << "Escape does not resume behind the turn card";
    input->setScreen({eng::Vec2{2532, 1170}, 3, eng::Insets{141, 141, 0, 63}});
    frames(2);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(pauseMenu()->activeInHierarchy()) << "turned back, the pause menu waits";
}

TEST(LeavingAMenu, TheMenusAreLeftAsTheyWere) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("NewMainMenu", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    input.setAway(true);
    for (int i = 0; i < 10; ++i) {
        input.beforeFrame(pic::buildPicture(rt->world, input.layout()));
        rt->world.step(1.0f / 60);
    }
    // The settings open with the same operation a level's pause calls: they stay shut.
    EXPECT_FALSE(rt->world.scene().find("Settings")->activeInHierarchy());
    EXPECT_TRUE(rt->world.scene().find("Canvas")->activeInHierarchy());
    EXPECT_EQ(rt->world.time().timeScale, 1.0f);
}

} // namespace

#endif
