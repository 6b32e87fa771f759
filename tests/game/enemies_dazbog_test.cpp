// Dazbog's fall in level 3 loads the interlude at once, so level 3's exit is never reached:
// the fall itself must record the level.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/enemies/EnemyHealth.h"
#include "game/menus/LevelChecking.h"
#include "game/vocabulary/Keys.h"
#include "heroine_world.h"

namespace {

// Drives one boss to death inside a chosen scene, then checks two results together: the scene
// number the world ends up in and the level kept in the store. Each test seeds the progress
// values, calls the helper, and reads the outcome; the scene name is the main thing that varies.
struct DazbogFall : heroine_test::GameWorld {
    void killDazbogIn(const std::string& sceneName) {
        load(sceneName);
        eng::GameObject* dazbog = world().instantiate(eng::Prefab{"Dazbog"}, {0, 0, 0});
        ASSERT_TRUE(dazbog);
        frames(2);
        auto* health = dazbog->getComponent<game::EnemyHealth>();
        ASSERT_TRUE(health);
        // The loop has no frames between hits, so death is checked before the world can react; the
        // frame after it lets that reaction run.
        for (int i = 0; i < 3; ++i)
            health->DamageTakenFromPowAttack();
        ASSERT_TRUE(health->IsDead);
        frames(1);
    }
};

TEST_F(DazbogFall, InLevel3RecordsTheLevelThenLoadsScene13) {
    store().setInt(game::keys::Level, 2);
    // The static copy is set with the saved value so that both start from the same progress.
    game::LevelChecking::level = 2;
    killDazbogIn("Lvl3");
    EXPECT_EQ(world().sceneNumber(), 13);
    EXPECT_EQ(store().getInt(game::keys::Level), 3);
}

TEST_F(DazbogFall, ElsewhereLoadsScene13AndRecordsNothing) {
    store().setInt(game::keys::Level, 2);
    game::LevelChecking::level = 2;
    killDazbogIn("ArenaChasers");
    EXPECT_EQ(world().sceneNumber(), 13);
    EXPECT_EQ(store().getInt(game::keys::Level), 2);
}

TEST_F(DazbogFall, ReplayingAFinishedLevel3NeverLowersProgress) {
    store().setInt(game::keys::Level, 5);
    game::LevelChecking::level = 5;
    killDazbogIn("Lvl3");
    EXPECT_EQ(world().sceneNumber(), 13);
    EXPECT_EQ(store().getInt(game::keys::Level), 5);
}

} // namespace
