// The cards over the game: a finished level, coins earned, progress erased, each told by the
// game's event; nothing for what a player does not need told (coins picked up in a level, a
// purchase, a refill used).
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <functional>

#include "engine/content/Words.h"
#include "engine/core/World.h"
#include "frontend/hud/Notices.h"
#include "frontend/picture/EventLog.h"
#include "game/vocabulary/Events.h"

namespace {

namespace ev = game::events;

TEST(Notices, EachEventOfTheSaveGetsItsCardOrNone) {
    struct Case {
        const char* what;
        std::function<void(eng::World&)> raise;
        const char* scene;
        const char* title; // null: no card
        const char* line;
    } cases[] = {
        {"a level's exit records progress", [](eng::World& w) { w.events().raise(ev::LevelRecorded{3}); },
         "Lvl3", "Level 3 complete", "Level 4 is open"},
        {"the last level", [](eng::World& w) { w.events().raise(ev::LevelRecorded{8}); }, "Lvl8",
         "Level 8 complete", "The story is told"},
        {"a reward on a menu",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Coin", 100, 500});
         },
         "NewMainMenu", "+400 coins", "Earned and saved"},
        {"the advert watched on the reward screen",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Coin", 100, 500});
         },
         "Reward", "+400 coins", "Your reward for watching the advert"},
        {"coins picked up in a level are no news",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Coin", 100, 125});
         },
         "Lvl1", nullptr, nullptr},
        {"a purchase is shown by the counts, not a card",
         [](eng::World& w) {
             w.events().raise(ev::ItemBought{"Health", 1, 500});
         },
         "UltraStore", nullptr, nullptr},
        {"a refill given is no coins",
         [](eng::World& w) {
             w.events().raise(ev::PurseChanged{"Mana", 0, 1});
         },
         "Reward", nullptr, nullptr},
        {"nothing happened", [](eng::World&) {}, "Lvl4", nullptr, nullptr},
        {"the erase", [](eng::World& w) { w.events().raise(ev::ProgressErased{}); }, "NewMainMenu",
         "Progress erased", "The story starts again from level 1"},
    };
    const eng::Words english = eng::Words::load(RODAZ_DATA_DIR, "en");
    for (const Case& c : cases) {
        eng::World world;
        pic::EventLog events(world);
        fe::Notices n;
        n.observe(events, c.scene, 10, english);
        EXPECT_FALSE(n.current(10)) << c.what << ": no event, no card";
        c.raise(world);
        n.observe(events, c.scene, 11, english);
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

} // namespace

#endif
