// Coin pickups: the saved balance after a pickup, whoever wrote "Coin" before it.
#include <limits>

#include "engine/physics/Collider.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/menus/StoreDetails.h"
#include "game/vocabulary/Keys.h"
#include "heroine_world.h"

using namespace game;

namespace {

struct Coins : heroine_test::GameWorld {
    eng::GameObject* her = nullptr;

    /// A scene with a "Player" body at the origin (no StoreDetails unless the scene has one).
    void enter(const std::string& sceneName) {
        if (sceneName.rfind("Arena", 0) == 0)
            load(sceneName);
        else
            loadEmpty(sceneName);
        her = scene().createObject("Her");
        her->setTag("Player");
        her->addComponent<eng::SphereCollider>()->radius = 0.5f;
        scene().wake(her);
        frames(1);
    }
    /// Drops a coin on her and lets the physics step find it.
    bool pick(const char* coin, eng::Vec3 at = {}) {
        eng::GameObject* c = world().instantiate({coin}, at);
        if (!c) return false;
        eng::Ref<eng::GameObject> ref = c;
        frames(2);
        return !ref;
    }
};

} // namespace

TEST_F(Coins, EachKindAddsItsValueToTheRunningBalanceAndSavesIt) {
    store().setInt(keys::Coin, 120);
    enter("Lvl1");
    StoreDetails::CoinsNumber = 120;
    ASSERT_TRUE(pick("Coin50"));
    EXPECT_EQ(store().getInt(keys::Coin), 170);
    EXPECT_EQ(StoreDetails::CoinsNumber, 170);
    ASSERT_TRUE(pick("Coin25"));
    ASSERT_TRUE(pick("Coin100"));
    EXPECT_EQ(store().getInt(keys::Coin), 295);
    EXPECT_EQ(StoreDetails::CoinsNumber, 295);
}

// Writers that set "Coin" without touching the running balance must not be undone by a pickup.
TEST_F(Coins, APickupStartsFromTheSavedBalance) {
    struct Case {
        const char* what;
        int savedAtStart;
        std::function<void(eng::Store&)> writer;
        const char* coin;
        int expected;
    };
    const Case cases[] = {
        {"a new-shop purchase", 1000, [](eng::Store& s) { s.setInt(keys::Coin, 400); }, "Coin25", 425},
        {"an advert reward", 500, [](eng::Store& s) { s.setInt(keys::Coin, s.getInt(keys::Coin) + 400); },
         "Coin100", 1000},
        {"a full reset", 700, [](eng::Store& s) { s.deleteAll(); }, "Coin25", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        store().setInt(keys::Coin, c.savedAtStart);
        enter("ArenaHeroine"); // its StoreDetails loads the running balance at start
        frames(1);
        ASSERT_EQ(StoreDetails::CoinsNumber, c.savedAtStart);
        c.writer(store());
        ASSERT_TRUE(pick(c.coin, world().scene().find("Rodaz")->position()));
        EXPECT_EQ(store().getInt(keys::Coin), c.expected);
        EXPECT_EQ(StoreDetails::CoinsNumber, c.expected);
    }
}

TEST_F(Coins, ASceneWithoutStoreDetailsStillAddsToTheSavedBalance) {
    store().setInt(keys::Coin, 300); // running balance never loaded: 0
    enter("Lvl1");
    ASSERT_TRUE(pick("Coin50"));
    EXPECT_EQ(store().getInt(keys::Coin), 350);
}

TEST_F(Coins, OnlyTwentyFiveCoinsInLevelSixCountItsKills) {
    enter("Lvl6");
    ASSERT_TRUE(pick("Coin25"));
    ASSERT_TRUE(pick("Coin50"));
    ASSERT_TRUE(pick("Coin100"));
    ASSERT_TRUE(pick("Coin25"));
    EXPECT_EQ(GMLevel6::EnemiesKilledCount, 2);
    enter("Lvl5");
    ASSERT_TRUE(pick("Coin25"));
    EXPECT_EQ(GMLevel6::EnemiesKilledCount, 2);
    EXPECT_EQ(store().getInt(keys::Coin), 225);
}

TEST_F(Coins, OthersWalkingThroughLeaveItLying) {
    enter("Lvl1");
    her->setTag("player"); // case matters
    eng::GameObject* soldier = scene().createObject("Soldier");
    soldier->setTag("BadEnemy");
    soldier->addComponent<eng::SphereCollider>();
    scene().wake(soldier);
    EXPECT_FALSE(pick("Coin100"));
    EXPECT_EQ(store().getInt(keys::Coin), 0);
}

TEST_F(Coins, ACoinPaysOnceEvenWhenTwoOfHerBodiesTouchIt) {
    enter("Lvl1");
    eng::GameObject* second = scene().createObject("HerReach");
    second->setTag("Player");
    second->addComponent<eng::SphereCollider>()->isTrigger = true;
    scene().wake(second);
    ASSERT_TRUE(pick("Coin100"));
    EXPECT_EQ(store().getInt(keys::Coin), 100);
}

// A saved balance may be anything a 32-bit integer holds; a pickup past the top wraps as the saved
// integer does (never clamped), with no overflow on the way.
TEST_F(Coins, APickupAtThe32BitLimitWraps) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* coin;
        int saved;
        int expected;
    };
    const Case cases[] = {
        {"Coin25", kMax - 10, kMin + 14},
        {"Coin100", kMax, kMin + 99},
        {"Coin50", kMax - 50, kMax},
    };
    enter("Lvl1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        store().setInt(keys::Coin, c.saved);
        ASSERT_TRUE(pick(c.coin));
        EXPECT_EQ(store().getInt(keys::Coin), c.expected);
        EXPECT_EQ(StoreDetails::CoinsNumber, c.expected);
    }
}
