// The cards over the game: a finished level, coins earned, progress erased; nothing for what a
// player does not need told (coins picked up in a level, a purchase, replaying a finished level).
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include "engine/services/Store.h"
#include "frontend/hud/Notices.h"
#include "game/vocabulary/Keys.h"

namespace {

using Seen = fe::Notices::Seen;

TEST(Notices, EachChangeOfTheSaveGetsItsCardOrNone) {
    struct Case {
        const char* what;
        Seen before, after;
        bool inLevel;
        const char* title; // null: no card
        const char* line;
        bool onRewards = false;
    } cases[] = {
        {"a level's exit records progress",
         {2, 500, 1},
         {3, 500, 1},
         true,
         "Level 3 complete",
         "Level 4 is open"},
        {"the last level", {7, 0, 0}, {8, 0, 0}, true, "Level 8 complete", "The story is told"},
        {"a reward on a menu", {1, 100, 0}, {1, 500, 0}, false, "+400 coins", "Earned and saved"},
        {"the advert watched on the reward screen",
         {1, 100, 0},
         {1, 500, 0},
         false,
         "+400 coins",
         "Your reward for watching the advert",
         true},
        {"coins picked up in a level are no news", {1, 100, 0}, {1, 125, 0}, true, nullptr, nullptr},
        {"a purchase is shown by the counts, not a card", {1, 600, 0}, {1, 500, 1}, false, nullptr, nullptr},
        {"a finished level played again records nothing", {4, 0, 0}, {4, 0, 0}, true, nullptr, nullptr},
        {"the erase",
         {3, 800, 2},
         {0, 0, 0},
         false,
         "Progress erased",
         "The story starts again from level 1"},
    };
    for (const Case& c : cases) {
        fe::Notices n;
        n.observe(c.before, c.inLevel, 10, c.onRewards);
        EXPECT_FALSE(n.current(10)) << c.what << ": the first look tells nothing";
        n.observe(c.after, c.inLevel, 11, c.onRewards);
        auto card = n.current(11.2);
        if (!c.title) {
            EXPECT_FALSE(card) << c.what;
            continue;
        }
        ASSERT_TRUE(card) << c.what;
        EXPECT_EQ(card->title, c.title) << c.what;
        EXPECT_EQ(card->line, c.line) << c.what;
        EXPECT_GT(card->progress, 0);
        EXPECT_FALSE(n.current(20)) << c.what << ": the card goes after a few seconds";
    }
}

TEST(Notices, ReadsTheSavedKeys) {
    std::string error;
    auto store = eng::Store::open(":memory:", &error);
    ASSERT_TRUE(store) << error;
    store->setInt(game::keys::Level, 2);
    store->setInt(game::keys::Coin, 40);
    store->setInt(game::keys::Health, 3);
    store->setInt(game::keys::Sword, 1);
    Seen s = fe::Notices::read(*store);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.coins, 40);
    EXPECT_EQ(s.owned, 4);
}

} // namespace

#endif
