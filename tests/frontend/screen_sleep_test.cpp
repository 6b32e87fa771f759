// The screen may sleep on the menus; in a level whose manager asked for "never" it may not.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include "app/Runtime.h"
#include "frontend/frame/ScreenSleep.h"

namespace {

TEST(ScreenSleep, HeldOffOnlyInALevelThatAsksForIt) {
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::World& world = rt->world;
    EXPECT_FALSE(fe::keepScreenAwake(world)) << "no scene yet";
    ASSERT_TRUE(world.loadSceneNow("Lvl1", error)) << error;
    world.step(1.0f / 60);
    EXPECT_EQ(world.app().sleepTimeout, -1) << "level 1's manager asks for no sleep";
    EXPECT_TRUE(fe::keepScreenAwake(world));
    // Back on a menu the setting stays written, and the screen may sleep again.
    ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
    world.step(1.0f / 60);
    EXPECT_EQ(world.app().sleepTimeout, -1);
    EXPECT_FALSE(fe::keepScreenAwake(world));
    // A level whose manager never asked leaves the screen to its own settings.
    world.app().sleepTimeout = 0;
    ASSERT_TRUE(world.loadSceneNow("Lvl2", error)) << error;
    world.step(1.0f / 60);
    EXPECT_EQ(fe::keepScreenAwake(world), world.app().sleepTimeout == -1);
}

} // namespace

#endif
