// The fade that ends a level and the flash overlay, in a world built by hand.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "engine/ui/Image.h"
#include "game/levels/transitions/SceneTransition.h"
#include "game/levels/transitions/WhiteFlashScript.h"
#include "game/menus/LevelChecking.h"

using namespace eng;

namespace {

/// Every scene holds one overlay object; the first scene's overlay carries the behaviour under test.
struct OverlaySource : SceneSource {
    // Fills the next scene to be built, and is used up by it.
    std::function<void(Scene&)> fill;
    // Objects are woken after the filling is finished, so a behaviour finds its Image already
    // beside it.
    bool build(Scene& scene, std::string&) override {
        if (fill) fill(scene);
        fill = nullptr; // the scene loaded next is empty
        for (GameObject* r : scene.roots())
            scene.wake(r);
        return true;
    }
    GameObject* instantiate(Scene&, const std::string&, Vec3, Quat, std::string& e) override {
        e = "no templates here";
        return nullptr;
    }
};

struct TransitionTest : ::testing::Test {
    World world;
    OverlaySource source;
    // The level is a static shared by the whole process; it is kept here and put back in TearDown
    // so that other tests are not affected.
    int savedLevelChecking = game::LevelChecking::level;

    void SetUp() override {
        world.setSceneSource(&source);
        // A scene's number is its position in this list, counted from 0: 5 is Lvl3 and 7 is Lvl4.
        // Moving an entry changes what the tests below load.
        world.setBuildOrder({"NewMainMenu", "NewLevelSelection", "UltraStore", "Lvl1", "Lvl2", "Lvl3",
                             "Lvl1Interlude", "Lvl4", "Lvl5", "Lvl6", "NewStore", "OldStore", "Loading",
                             "Lvl3Interlude"});
    }
    void TearDown() override { game::LevelChecking::level = savedLevelChecking; }

    template <class T> T* load(const std::string& scene, float alpha) {
        T* made = nullptr;
        // Captures locals by reference, which works because loadSceneNow builds the scene before
        // this function returns and build() then drops the function.
        source.fill = [&](Scene& s) {
            GameObject* o = s.createObject("Overlay");
            o->addComponent<Image>()->color = {0, 0, 0, alpha};
            made = o->addComponent<T>();
        };
        std::string err;
        EXPECT_TRUE(world.loadSceneNow(scene, err)) << err;
        return made;
    }
    // Fifty of the default steps make one second.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
};

TEST_F(TransitionTest, RecordsOnlyInTheLevelsThatEndByFading) {
    struct Case {
        const char* scene;
        int levelChecking;
        int savedBefore;
        int savedAfter;
    };
    // Lvl2, Lvl4 and Lvl5 raise the saved level to their own number, even from 0 straight to 2;
    // Lvl3 and the interlude leave it as it was.
    const Case cases[] = {
        {"Lvl2", 1, 1, 2},
        {"Lvl2", 0, 0, 2},
        {"Lvl2", 2, 2, 2},
        {"Lvl4", 3, 3, 4},
        {"Lvl4", 4, 4, 4},
        {"Lvl5", 4, 4, 5},
        {"Lvl5", 5, 5, 5},
        {"Lvl3", 2, 2, 2},
        {"Lvl3Interlude", 0, 0, 0},
        // A stale in-memory copy never lowers what is saved.
        {"Lvl2", 0, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " with LevelChecking.level " + std::to_string(c.levelChecking));
        world.store().setInt("Level", c.savedBefore);
        game::LevelChecking::level = c.levelChecking;
        // Starting opaque skips the fade, so one frame is enough to record the level and change
        // the scene.
        auto* fade = load<game::SceneTransition>(c.scene, 1.0f);
        fade->SceneNumber = 7;
        frames(1);
        EXPECT_EQ(world.store().getInt("Level"), c.savedAfter);
        EXPECT_EQ(world.sceneName(), "Lvl4") << "the scene loads in every case, in the first opaque frame";
    }
}

TEST_F(TransitionTest, FadeTakesTwoSecondsFromTransparentAndHoldsWhilePaused) {
    game::LevelChecking::level = 1;
    auto* fade = load<game::SceneTransition>("Lvl2", 0.0f);
    fade->SceneNumber = 5;
    auto* image = fade->gameObject().getComponent<Image>();
    frames(50); // 1 s
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
    world.time().timeScale = 0;
    // Four seconds of real time at scale 0 must add nothing.
    frames(200);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
    EXPECT_EQ(world.sceneName(), "Lvl2");
    EXPECT_EQ(world.store().getInt("Level"), 0);
    world.time().timeScale = 1;
    // 98 running frames make 1.96 s, an alpha of about 0.98. The three after them reach 2.02 s,
    // which leaves room for rounding.
    frames(48);
    EXPECT_EQ(world.sceneName(), "Lvl2") << "still just below opaque";
    frames(3);
    EXPECT_EQ(world.sceneName(), "Lvl3");
    EXPECT_EQ(world.store().getInt("Level"), 2);
}

TEST_F(TransitionTest, FlashClimbsToSixtyFallsBelowOneAndClimbsAgain) {
    auto* flash = load<game::WhiteFlashScript>("Lvl3Interlude", 0.0f);
    auto* image = flash->gameObject().getComponent<Image>();
    frames(1);
    EXPECT_TRUE(flash->Flash);
    EXPECT_GT(image->color.a, 0.1f);
    // Opaque on screen long before it turns: the turn is tested on the unbounded alpha.
    frames(290); // 5.82 s
    EXPECT_TRUE(flash->Flash);
    float peak = 0;
    // The 1 + 290 frames already run.
    int rising = 291;
    // The limit ends the loop if the flash never turns. Alpha is read before each step, so the
    // peak is the last value seen while still climbing.
    while (flash->Flash && rising < 1000) {
        peak = std::max(peak, image->color.a);
        frames(1);
        ++rising;
    }
    EXPECT_GT(peak, 59.5f);
    // 60 in 6 s is a climb of 10 per second, or 0.2 per frame.
    EXPECT_NEAR(rising * 0.02f, 6.0f, 0.05f);
    int falling = 0;
    while (!flash->Flash && falling < 1000) {
        frames(1);
        ++falling;
    }
    EXPECT_LT(image->color.a, 1.0f);
    // Falling from 60 to below 1 at the same rate takes about 5.9 s, and 6 + 5.9 = 11.9.
    EXPECT_NEAR((rising + falling) * 0.02f, 11.9f, 0.1f);
    frames(1);
    EXPECT_TRUE(flash->Flash);
    EXPECT_GT(image->color.a, 1.0f) << "rising again";
}

} // namespace
