// Particle effects: how long one play lasts, and playing again when switched on again.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/Effects.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// The three pointers are filled in while the scene loads and refer to components the scene holds,
// so they are usable only after SetUp has loaded it.
struct EffectsTest : ::testing::Test {
    World world;
    testkit::FnSource source;
    ParticleEffect* timed = nullptr;   // lasts 0.5 s
    ParticleEffect* lasting = nullptr; // duration 0: plays while on
    ParticleEffect* hidden = nullptr;  // starts under an inactive object

    void SetUp() override {
        source.fill = [&](Scene& s) {
            timed = s.createObject("Timed")->addComponent<ParticleEffect>();
            timed->duration = 0.5f;
            lasting = s.createObject("Lasting")->addComponent<ParticleEffect>();
            lasting->duration = 0;
            GameObject* h = s.createObject("Hidden");
            // Switched off before the effect is added, so the effect has never been on an active
            // object.
            h->setActive(false);
            hidden = h->addComponent<ParticleEffect>();
            hidden->duration = 0;
        };
        world.setSceneSource(&source);
        world.setBuildOrder({"Fx"});
        std::string err;
        // A fatal failure in SetUp skips the test body, which keeps the tests from using null
        // pointers.
        ASSERT_TRUE(world.loadSceneNow("Fx", err)) << err;
    }
    // Steps by 0.1 s. The small slack stops rounding in the sum of `t` from adding a step:
    // run(1.0f) makes ten.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
            world.step(0.1f);
    }
};

} // namespace

TEST_F(EffectsTest, ATimedPlayEndsAndALastingOnePlaysWhileOn) {
    world.step(0.1f);
    EXPECT_TRUE(timed->isPlaying());
    EXPECT_TRUE(lasting->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    run(1.0f);
    EXPECT_FALSE(timed->isPlaying()) << "a play of 0.5 s is over";
    EXPECT_TRUE(lasting->isPlaying()) << "duration 0 does not stop in its first frame";
    EXPECT_EQ(timed->timesPlayed(), 1);
    EXPECT_EQ(lasting->timesPlayed(), 1);
}

TEST_F(EffectsTest, SwitchedOnAgainItPlaysAgainWhetherObjectOrComponent) {
    struct Case {
        const char* what;
        // Switches an effect on or off, either through its object or through the component itself.
        std::function<void(ParticleEffect&, bool)> toggle;
    };
    const Case cases[] = {
        {"object", [](ParticleEffect& e, bool on) { e.gameObject().setActive(on); }},
        {"component", [](ParticleEffect& e, bool on) { e.setEnabled(on); }},
    };
    for (const Case& c : cases) {
        for (ParticleEffect* e : {timed, lasting}) {
            world.step(0.1f);
            // The same effects go through both cases, so the count grows and must be compared with
            // its value just before the switch.
            const int before = e->timesPlayed();
            c.toggle(*e, false);
            world.step(0.1f);
            EXPECT_FALSE(e->isPlaying()) << c.what << ": an effect switched off stops";
            c.toggle(*e, true);
            world.step(0.1f);
            EXPECT_TRUE(e->isPlaying()) << c.what;
            EXPECT_EQ(e->timesPlayed(), before + 1) << c.what;
            // One second outlasts the 0.5 s play, so only `lasting` should still be playing.
            run(1.0f);
            EXPECT_EQ(e->isPlaying(), e == lasting) << c.what;
        }
    }
}

TEST_F(EffectsTest, FirstShownUnderAnInactiveParentItPlaysOnce) {
    // Steps once while the object is still inactive; a play counted here would make the total
    // below 2.
    world.step(0.1f);
    hidden->gameObject().setActive(true);
    world.step(0.1f);
    EXPECT_TRUE(hidden->isPlaying());
    EXPECT_EQ(hidden->timesPlayed(), 1) << "switching on and the first start count one play";
}
