// Level 1's exit and tour triggers against stand-in scenes: the exit's rule in each level it
// stands in, and the two tour starts keeping their own flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/services/Store.h"
#include "game/GameTypes.h"
#include "game/levels/StartTour.h"
#include "game/levels/StartTourLv2.h"
#include "game/levels/level1/Flowchart5Actiivator.h"
#include "game/menus/LevelChecking.h"
#include "tests/support/FnSource.h"

using namespace game;

namespace {

const std::vector<std::string> kOrder = {"NewMainMenu", "NewLevelSelection", "UltraStore", "Lvl1", "Lvl2",
                                         "Lvl3",        "Lvl1Interlude"};

struct Level1Triggers : ::testing::Test {
    eng::World world;
    eng::testkit::FnSource source;

    void SetUp() override {
        registerGameTypes();
        resetProcessValues();
        world.setBuildOrder(kOrder);
        world.setSceneSource(&source);
    }
    void TearDown() override { resetProcessValues(); }

    /// A scene of that name with the heroine's body standing inside a volume built by `volume`.
    template <class F> void load(const std::string& name, F volume) {
        source.fill = [volume](eng::Scene& s) {
            eng::GameObject* area = s.createObject("Area");
            area->addComponent<eng::BoxCollider>()->isTrigger = true;
            volume(*area);
            eng::GameObject* her = s.createObject("Her");
            her->setTag("Player");
            her->addComponent<eng::SphereCollider>()->isTrigger = true;
        };
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(name, err)) << err;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
};

TEST_F(Level1Triggers, TheExitRecordsOnlyItsOwnLevelAndAlwaysLoadsItsScene) {
    struct Case {
        const char* scene;
        int levelChecked; // LevelChecking.level
        int saved;        // "Level" before
        int expected;     // "Level" after
    };
    const Case cases[] = {
        {"Lvl1", 0, 0, 1}, // first finish
        {"Lvl1", 3, 3, 3}, // replaying level 1 later
        {"Lvl1", 0, 4, 4}, // a stale in-memory copy never lowers the save
        {"Lvl3", 2, 2, 3}, // the same exit in level 3
        {"Lvl3", 1, 1, 3}, {"Lvl3", 5, 5, 5}, {"Lvl2", 0, 0, 0}, // elsewhere it records nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " checked " + std::to_string(c.levelChecked));
        LevelChecking::level = c.levelChecked;
        world.store().setInt("Level", c.saved);
        load(c.scene,
             [](eng::GameObject& area) { area.addComponent<Flowchart5Actiivator>()->sceneNumber = 6; });
        frames(2);
        EXPECT_EQ(world.store().getInt("Level"), c.expected);
        EXPECT_EQ(world.sceneName(), "Lvl1Interlude");
    }
}

TEST_F(Level1Triggers, EachTourStartKeepsItsOwnFlags) {
    load("Lvl2", [](eng::GameObject& area) { area.addComponent<StartTourLv2>(); });
    frames(2);
    EXPECT_TRUE(StartTourLv2::IsRunning);
    EXPECT_TRUE(StartTourLv2::CinematicPlayed);
    EXPECT_FALSE(StartTour::IsRunning);
    EXPECT_FALSE(StartTour::CinematicPlayed);

    // Level 1's tour still plays once after level 2's has.
    load("Lvl1", [](eng::GameObject& area) { area.addComponent<StartTour>(); });
    frames(2);
    EXPECT_TRUE(StartTour::IsRunning);
    EXPECT_TRUE(StartTour::CinematicPlayed);

    // A second visit to level 2 does not start its tour again.
    StartTourLv2::IsRunning = false;
    load("Lvl2", [](eng::GameObject& area) { area.addComponent<StartTourLv2>(); });
    frames(2);
    EXPECT_FALSE(StartTourLv2::IsRunning);
}

} // namespace
