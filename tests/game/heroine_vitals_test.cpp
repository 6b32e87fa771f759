// The heroine's vitals on the training ground: blows, blocking, power, refills.
#include "engine/anim/Animator.h"
#include "engine/media/AudioSource.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/PlayerMovement.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/vocabulary/Keys.h"
#include "heroine_world.h"

using namespace game;

namespace {

// Fixture on the ArenaHeroine scene file. The pointers belong to that scene's "Rodaz", so the
// tests that load another scene build their own heroine and leave these alone.
struct Vitals : heroine_test::GameWorld {
    PlayerAttributes* vitals = nullptr;
    PlayerMovement* controls = nullptr;
    eng::Image* healthBar = nullptr;
    eng::Image* powerBar = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        load("ArenaHeroine");
        eng::GameObject* her = scene().find("Rodaz");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with null
        // pointers when the heroine is not found.
        ASSERT_TRUE(her);
        vitals = her->getComponent<PlayerAttributes>();
        controls = her->getComponent<PlayerMovement>();
        healthBar = vitals->HealthBar.get();
        powerBar = vitals->PowerBar.get();
        frames(1);
    }
};

} // namespace

TEST_F(Vitals, TwentySoldierBlowsOrTenBossBlowsEmptyAFullBar) {
    // Each soldier blow takes 0.05, so nineteen leave 1 - 0.95 = 0.05. The tolerance allows for
    // rounding over the repeated subtractions, while the twentieth blow must bring the bar to
    // exactly zero.
    for (int i = 0; i < 19; ++i)
        vitals->TakeDamageFromSoldier();
    EXPECT_FALSE(vitals->IsDead);
    EXPECT_NEAR(healthBar->fillAmount(), 0.05f, 1e-5);
    vitals->TakeDamageFromSoldier();
    EXPECT_TRUE(vitals->IsDead);
    EXPECT_EQ(healthBar->fillAmount(), 0);

    // Health and the death flag are both put back by hand before the second round. Boss blows take
    // 0.1, so nine leave 0.1 and the tenth kills.
    vitals->AssignHealth(1);
    vitals->IsDead = false;
    for (int i = 0; i < 9; ++i)
        vitals->TakeDamageFromBoss();
    EXPECT_FALSE(vitals->IsDead);
    vitals->TakeDamageFromBoss();
    EXPECT_TRUE(vitals->IsDead); // at once, not when the hit reaction comes
}

TEST_F(Vitals, BlockingTurnsEveryBlowAway) {
    controls->StartBlocking();
    // Unblocked, each round would cost 0.15, so thirty rounds would take 4.5 full bars. The 200
    // frames that follow are four seconds, time enough for a delayed reaction to show.
    for (int i = 0; i < 30; ++i) {
        vitals->TakeDamageFromSoldier();
        vitals->TakeDamageFromBoss();
    }
    frames(200); // no hit reaction was started either
    EXPECT_FLOAT_EQ(vitals->AmountHealth, 1);
    EXPECT_FALSE(vitals->IsDead);
    EXPECT_FALSE(scene().find("Rodaz")->getComponentInChildren<eng::Animator>()->getBool("CanTakeHit"));
    controls->StopBlocking();
    vitals->TakeDamageFromSoldier();
    EXPECT_FLOAT_EQ(vitals->AmountHealth, 0.95f);
}

// Once she has fallen no blow lands: not while she lies dead, nor after giving up (health 0,
// no longer marked dead); a boss's blow struck just before she fell does not stagger her.
TEST_F(Vitals, AFallenHeroineTakesNoMoreBlowsAndHealthStopsAtZero) {
    vitals->AssignHealth(0.12f);
    vitals->TakeDamageFromBoss(); // 0.02 left, its hit reaction due in 2.2 s
    vitals->TakeDamageFromBoss();
    EXPECT_TRUE(vitals->IsDead);
    EXPECT_EQ(vitals->AmountHealth, 0) << "a blow past the end of the bar leaves 0, not less";
    for (int i = 0; i < 50; ++i) {
        vitals->TakeDamageFromSoldier();
        vitals->TakeDamageFromBoss();
    }
    EXPECT_EQ(vitals->AmountHealth, 0);
    frames(50 * 3);
    EXPECT_FALSE(scene().find("Rodaz")->getComponentInChildren<eng::Animator>()->getBool("CanTakeHit"));

    vitals->IsDead = false; // given up: she lies there until the scene goes
    vitals->TakeDamageFromSoldier();
    EXPECT_EQ(vitals->AmountHealth, 0);
    EXPECT_FALSE(vitals->IsDead);

    vitals->AssignHealth(1); // revived: blows land again
    vitals->TakeDamageFromSoldier();
    EXPECT_FLOAT_EQ(vitals->AmountHealth, 0.95f);
}

TEST_F(Vitals, PowerStrikeCostAndThreshold) {
    struct Case {
        float power, after;
        bool canAfter;
    };
    // Below the cost (possible at a level's start) the strike empties the bar and no further.
    for (Case c : {Case{0.5f, 0.25f, true}, Case{0.1f, 0, false}, Case{0.3f, 0.05f, false}}) {
        vitals->AssignMana(c.power);
        vitals->CanPowerHit = true;
        vitals->PowerHit();
        EXPECT_NEAR(vitals->AmountPower, c.after, 1e-6);
        EXPECT_EQ(vitals->CanPowerHit, c.canAfter);
    }
    // From 0.05, just over 16 s of regrowth at 0.0125 per second lifts it past 0.25.
    frames(50 * 16 - 5);
    EXPECT_FALSE(vitals->CanPowerHit);
    frames(10);
    EXPECT_TRUE(vitals->CanPowerHit);
}

TEST_F(Vitals, RefillsSpendOneStoredUnitAndNeverGoBelowZero) {
    store().setInt(keys::Health, 3);
    // The blow makes room for the refill: health goes from 1 to 0.9 and back to 1, and the stored
    // count drops from 3 to 2.
    vitals->TakeDamageFromBoss();
    vitals->RefillHealth();
    EXPECT_FLOAT_EQ(vitals->AmountHealth, 1);
    EXPECT_EQ(store().getInt(keys::Health), 2);

    vitals->AssignMana(0.2f);
    vitals->RefillMana(); // no "Mana" owned
    EXPECT_FLOAT_EQ(vitals->AmountPower, 0.2f);
    EXPECT_EQ(store().getInt(keys::Mana), 0);
}

TEST_F(Vitals, LowIndicatorsFollowTheBars) {
    eng::GameObject* lowHealth = vitals->HealthImageRegen.get();
    eng::GameObject* lowPower = vitals->EnergyImageRegen.get();
    frames(1);
    EXPECT_FALSE(lowHealth->activeSelf());
    EXPECT_FALSE(lowPower->activeSelf());
    vitals->AssignHealth(0.15f);
    vitals->AssignMana(0.1f);
    frames(1);
    EXPECT_TRUE(lowHealth->activeSelf());
    EXPECT_TRUE(lowPower->activeSelf());
    // Health is at 0.15 here, well under the half that starts the cinematic in Lvl8, so this shows
    // that the scene matters as well as the amount.
    EXPECT_FALSE(GMLevel8::PlayCinematic2); // only in the final level
}

TEST_F(Vitals, HerControllerStartsTheLevelUnpausedAndCanRestartIt) {
    loadEmpty("Lvl1"); // a level of the build order, so it can be restarted
    // A stopped clock, as a pause would leave it; the controller's first frame has to set it
    // running again.
    world().time().timeScale = 0;
    auto* restart = spawn<PlayerMovement>("Heroine", "Player");
    frames(1);
    EXPECT_EQ(world().time().timeScale, 1);
    // Counted before the reset, so that only the reload is measured. The scene is replaced by it,
    // so the old controller pointer is not used afterwards.
    int loads = world().scenesLoaded();
    restart->ResetGame();
    frames(1);
    EXPECT_EQ(world().scenesLoaded(), loads + 1);
    EXPECT_EQ(world().sceneName(), "Lvl1");
}

TEST_F(Vitals, InTheFinalLevelHalfHealthStartsTheLastCinematicForGood) {
    loadEmpty("Lvl8");
    auto* her = spawn<PlayerAttributes>("Heroine", "Player");
    frames(1);
    her->AssignHealth(0.55f);
    frames(1);
    EXPECT_FALSE(GMLevel8::PlayCinematic2);
    her->TakeDamageFromSoldier(); // 0.5
    frames(1);
    EXPECT_TRUE(GMLevel8::PlayCinematic2);
    // Refilling lifts her above half again, yet the flag must stay set: it is not worked out
    // afresh from current health.
    store().setInt(keys::Health, 1);
    her->RefillHealth();
    frames(1);
    EXPECT_TRUE(GMLevel8::PlayCinematic2);
}

TEST_F(Vitals, ALowPowerBarAtTheStartStillAllowsOnePowerStrike) {
    loadEmpty("Lvl3");
    eng::GameObject* o = scene().createObject("Heroine");
    eng::GameObject* barObject = scene().createObject("PowerBar", o);
    auto* bar = barObject->addComponent<eng::Image>();
    bar->setFillAmount(0.1f);
    auto* her = o->addComponent<PlayerAttributes>();
    // The bar is filled and linked before the object wakes, since the starting power is taken from
    // the bar's fill.
    her->PowerBar = bar;
    scene().wake(o);
    frames(1);
    EXPECT_TRUE(her->CanPowerHit);
    // One frame of regrowth adds 0.0125 / 50 = 0.00025, which the tolerance covers.
    EXPECT_NEAR(her->AmountPower, 0.1f, 0.001f);
    // The strike costs more than the 0.1 she has, so power must stop at zero and not go negative.
    her->PowerHit();
    EXPECT_FALSE(her->CanPowerHit);
    EXPECT_EQ(bar->fillAmount(), 0);
}
