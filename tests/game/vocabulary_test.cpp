// The shared vocabulary: the level-progress rule, the once-guard, the process-wide values.
#include <climits>
#include <set>
#include <string>

#include "engine/content/StateDump.h"
#include "engine/core/ProcessValues.h"
#include "game/heroine/ResetKatiya.h"
#include "game/levels/StartTour.h"
#include "game/levels/StartTourLv2.h"
#include "game/levels/level5/ZahakCinematicScript.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/menus/LevelChecking.h"
#include "game/menus/StoreDetails.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Progress.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/SharedValues.h"
#include "heroine_world.h"

using namespace game;

namespace {

struct ProgressCase {
    const char* scene;
    int level;   // the level the exit reports finished
    int checked; // LevelChecking.level
    int saved;   // "Level" before
    int savedAfter;
};

struct LevelProgress : heroine_test::GameWorld, ::testing::WithParamInterface<ProgressCase> {};

} // namespace

TEST_P(LevelProgress, OnlyEverRaisesTheSavedLevel) {
    const ProgressCase& c = GetParam();
    loadEmpty(c.scene);
    store().setInt(keys::Level, c.saved);
    LevelChecking::level = c.checked;
    recordLevelFinished(world(), c.level);
    EXPECT_EQ(store().getInt(keys::Level), c.savedAfter);
    EXPECT_EQ(LevelChecking::level, c.checked); // nothing writes the copy back
}

INSTANTIATE_TEST_SUITE_P(
    Exits, LevelProgress,
    ::testing::Values(ProgressCase{"Lvl1", 1, 0, 0, 1}, // first finish
                      ProgressCase{"Lvl1", 1, 4, 4, 4}, // replaying an earlier level
                      ProgressCase{"Lvl6", 6, 5, 5, 6}, //
                      ProgressCase{"Lvl7", 7, 6, 6, 7}, //
                      ProgressCase{"Lvl2", 1, 0, 0, 0}, // an exit placed in another level's scene
                      ProgressCase{"Lvl8", 8, 7, 7, 7}, // the last level writes nothing
                      // The copy is 0 until level selection has been shown: the rule alone would
                      // write 3 over a saved 6 and lose progress.
                      ProgressCase{"Lvl3", 3, 0, 6, 6}, ProgressCase{"Lvl3", 3, 0, 2, 3}));

TEST(OnceGuard, PassesOnceUntilReArmed) {
    int guard = 0;
    EXPECT_TRUE(passOnce(guard));
    EXPECT_FALSE(passOnce(guard));
    EXPECT_FALSE(passOnce(guard));
    EXPECT_EQ(guard, 3);
    guard = 0;
    EXPECT_TRUE(passOnce(guard));
    guard = INT_MAX; // a heroine left in "Death" for years counts her frames here
    EXPECT_FALSE(passOnce(guard));
    EXPECT_EQ(guard, INT_MAX);
}

TEST(Vocabulary, ThirteenDistinctKeysAndTheFixedSceneNumbers) {
    std::set<std::string> keys(std::begin(keys::All), std::end(keys::All));
    EXPECT_EQ(keys.size(), 13u);
    EXPECT_TRUE(keys.count("Sheild"));
    EXPECT_STREQ(scenes::levelScene(1), "Lvl1");
    EXPECT_STREQ(scenes::levelScene(8), "Lvl8");
    EXPECT_STREQ(scenes::levelScene(9), "");
}

namespace {
struct SharedVocabulary : heroine_test::GameWorld {};
} // namespace

TEST_F(SharedVocabulary, SceneNumbersAgreeWithTheBuildOrder) {
    EXPECT_EQ(world().buildNumberOf(scenes::NewMainMenu), scenes::MainMenu);
    EXPECT_EQ(world().buildNumberOf(scenes::Lvl2), scenes::Level2);
    EXPECT_EQ(world().buildNumberOf(scenes::Lvl7), scenes::Level7);
    EXPECT_EQ(world().buildNumberOf(scenes::Lvl8), scenes::Level8);
    EXPECT_EQ(world().buildNumberOf(scenes::NewLevelSelection), 1);
}

TEST_F(SharedVocabulary, OneResetPutsEveryProcessValueBack) {
    load("ArenaHeroine");
    frames(1); // a death screen starts: Revived and the instance are set
    EXPECT_TRUE(ResetKatiya::Revived);
    EXPECT_TRUE(ResetKatiya::instance);
    GMLevel8::PlayCinematic2 = true;
    GMLevel6::EnemiesKilledCount = 4;
    StoreDetails::CoinsNumber = 900;
    LevelChecking::level = 3;
    resetProcessValues();
    EXPECT_FALSE(ResetKatiya::Revived);
    EXPECT_FALSE(ResetKatiya::instance);
    EXPECT_FALSE(GMLevel8::PlayCinematic2);
    EXPECT_EQ(GMLevel6::EnemiesKilledCount, 0);
    EXPECT_EQ(StoreDetails::CoinsNumber, 0);
    EXPECT_EQ(LevelChecking::level, 0);
    EXPECT_TRUE(eng::ProcessValues::instance().has("StartTour.IsRunning"));
}

TEST_F(SharedVocabulary, TheTenSharedValuesAreDumpedOutliveALoadAndResetAsOne) {
    // Each as the behaviours write it, its name as scenarios and recordings read it, the value
    // set here, and its value at program start.
    struct Case {
        const char* name;
        eng::Json set;
        eng::Json initial;
    };
    const Case cases[] = {
        {"ResetKatiya.Revived", true, false},
        {"GMLevel6.EnemiesKilledCount", 17, 0},
        {"GMLevel8.PlayCinematic2", true, false},
        {"StoreDetails.CoinsNumber", 1250, 0},
        {"LevelChecking.level", 5, 0},
        {"StartTour.IsRunning", true, false},
        {"StartTour.CinematicPlayed", true, false},
        {"StartTourLv2.IsRunning", true, false},
        {"StartTourLv2.CinematicPlayed", true, false},
        {"ZahakCinematicScript.CanWalk", true, false},
    };
    shared::ResetKatiya::Revived = true;
    shared::GMLevel6::EnemiesKilledCount = 17;
    shared::GMLevel8::PlayCinematic2 = true;
    shared::StoreDetails::CoinsNumber = 1250;
    shared::LevelChecking::level = 5;
    shared::StartTour::IsRunning = true;
    shared::StartTour::CinematicPlayed = true;
    shared::StartTourLv2::IsRunning = true;
    shared::StartTourLv2::CinematicPlayed = true;
    shared::ZahakCinematicScript::CanWalk = true;

    // The values are the owning classes' own.
    EXPECT_EQ(&StartTour::CinematicPlayed, &shared::StartTour::CinematicPlayed);
    EXPECT_EQ(&LevelChecking::level, &shared::LevelChecking::level);

    loadEmpty("Lvl1");
    loadEmpty("Lvl5"); // nothing but their writers changes them
    const eng::Json dumped = eng::dumpState(world())["values"];
    std::set<std::string> names, expected;
    for (auto& [name, _] : dumped.items())
        names.insert(name);
    for (const Case& c : cases)
        expected.insert(c.name);
    EXPECT_EQ(names, expected); // none left out of the dump, none but these
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dumped.contains(c.name));
        EXPECT_EQ(dumped[c.name], c.set);
        eng::Json read;
        std::string error;
        ASSERT_TRUE(eng::readPath(world(), c.name, read, error)) << error;
        EXPECT_EQ(read, c.set);
    }

    resetProcessValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::ProcessValues::instance().get(c.name), c.initial);
    }
    EXPECT_FALSE(StartTourLv2::CinematicPlayed);
    EXPECT_FALSE(ZahakCinematicScript::CanWalk);
}
