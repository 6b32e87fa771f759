// Where her fire and lightning land, shown on the ground before they land: her reach as a ring
// while she can pay for a power strike, a mark under each foe inside it; once called up, the
// strike's own ring until its effect has burst. The ring is the rule's reach exactly: a foe just
// inside it is struck, one just outside is not.
#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Feedback.h"
#include "frontend/picture/Picture.h"
#include "game/heroine/PlayerAttributes.h"

namespace {

const eng::Vec2 kScreen{1280, 720};

struct StrikeMarks : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<pic::EventLog> events;
    pic::Feedback feedback;
    pic::Picture last;
    std::vector<const eng::GameObject*> struck; // by the last frame's blows
    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("ArenaHeroine", error)) << error;
        events = std::make_unique<pic::EventLog>(rt->world);
    }
    eng::GameObject& find(const char* path) { return *rt->world.scene().find(path); }
    void frame() {
        rt->world.step(1.0f / 60);
        last = pic::buildPicture(rt->world, kScreen);
        feedback.observe(*events, rt->world.time().time, last);
        struck.clear();
        events->each<game::events::BlowLanded>([&](const auto& e) { struck.push_back(e.target.get()); });
        events->clear();
    }
    void play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            frame();
    }
    void call(const char* op) {
        std::string error;
        ASSERT_TRUE(eng::Button::invoke(find("Rodaz"), op, 0, &error)) << error;
    }
    bool inReach(const eng::GameObject& o) const {
        if (!last.reach) return false;
        for (const eng::GameObject* f : last.reach->foes)
            if (f == &o) return true;
        return false;
    }
};

TEST_F(StrikeMarks, TheMarkShowsWhereEachLandsBeforeItLands) {
    // Her ball is 1.5 m, a dummy's 0.6 m, both at the same height: her reach on the ground is 2.1 m.
    constexpr float kReach = 1.5f + 0.6f;
    for (const char* move : {"PlayerMovement.FirePowEffect", "PlayerMovement.LigntingPowEffect"}) {
        SCOPED_TRACE(move);
        SetUp();
        find("Dummy1").setPosition({0, 0, kReach - 0.05f}); // just inside
        find("Dummy2").setPosition({kReach + 0.05f, 0, 0}); // just outside
        play(0.5f);
        ASSERT_TRUE(last.reach);
        EXPECT_TRUE(last.reach->ready) << "she can pay for a power strike";
        EXPECT_NEAR(last.reach->radius, kReach, 1e-3);
        EXPECT_TRUE(inReach(find("Dummy1")));
        EXPECT_FALSE(inReach(find("Dummy2")));
        EXPECT_LE(last.reach->nearestGap, 0) << "a foe inside shows the ring";
        EXPECT_FALSE(last.strike);

        call(move);
        frame();
        ASSERT_TRUE(last.strike) << "the landing mark shows as soon as it is called up";
        EXPECT_TRUE(struck.empty()) << "and before the strike lands";
        EXPECT_EQ(last.strike->kind,
                  std::string(move).find("Fire") != std::string::npos ? "fire" : "lightning");
        EXPECT_NEAR(last.strike->radius, kReach, 1e-3);
        ASSERT_EQ(last.strike->struck.size(), 1u) << "marked under the one foe inside";

        bool landed = false;
        for (int i = 0; i < 10 && !landed; ++i) {
            frame();
            for (const eng::GameObject* o : struck) {
                landed = landed || o == &find("Dummy1");
                EXPECT_NE(o, &find("Dummy2")) << "the foe outside the ring is not struck";
            }
            ASSERT_TRUE(last.strike) << "the mark stays as it lands";
        }
        EXPECT_TRUE(landed) << "the foe inside the ring is struck";
        EXPECT_LT(last.strike->progress(), 1) << "its effect is still to burst";
        play(0.8f);
        EXPECT_FLOAT_EQ(last.strike->progress(), 1) << "the effect has burst";
        play(pic::PowerStrike::kAfterSeconds + 0.1f);
        EXPECT_FALSE(last.strike) << "gone a moment after";
    }
}

TEST_F(StrikeMarks, NoRingWhileSheCannotPayOrNoFoeIsNear) {
    find("Dummy1").setPosition({0, 0, 2});
    play(0.2f);
    ASSERT_TRUE(last.reach);
    EXPECT_TRUE(last.reach->ready);
    find("Rodaz").getComponent<game::PlayerAttributes>()->PowerHit();
    find("Rodaz").getComponent<game::PlayerAttributes>()->PowerHit();
    find("Rodaz").getComponent<game::PlayerAttributes>()->PowerHit();
    find("Rodaz").getComponent<game::PlayerAttributes>()->PowerHit();
    frame();
    ASSERT_TRUE(last.reach);
    EXPECT_FALSE(last.reach->ready) << "no power: no ring";
    // Far away from every foe the ring stays hidden.
    find("Rodaz").setPosition({0, 0, -20});
    play(20);
    ASSERT_TRUE(last.reach);
    EXPECT_TRUE(last.reach->ready) << "her power has come back";
    EXPECT_GT(last.reach->nearestGap, pic::Reach::kShownWithin);
    EXPECT_TRUE(last.reach->foes.empty());
}

} // namespace
