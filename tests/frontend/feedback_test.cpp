// What a blow shows in the picture: the flash and number of a landed one on the one struck,
// gone a moment later; the blue flash of a blocked one; the boss plate while she fights him;
// each told by the game's own event, one event and one flash a blow; and that watching for
// them changes nothing in the game.
#include <gtest/gtest.h>

#include <optional>

#include "app/Runtime.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Feedback.h"
#include "frontend/picture/Picture.h"

namespace {

const eng::Vec2 kScreen{1280, 720};

struct BlowsTest : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<pic::EventLog> events;
    pic::Feedback feedback;
    pic::Picture last;
    /// The blows the game told of in the last frame played.
    std::vector<game::events::BlowLanded> landed;
    std::vector<game::events::BlowBlocked> blocked;
    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("ArenaPicture", error)) << error;
        events = std::make_unique<pic::EventLog>(rt->world);
    }
    eng::GameObject& find(const char* path) { return *rt->world.scene().find(path); }
    /// Steps the world as the window does, watching each frame's picture.
    void play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) {
            rt->world.step(1.0f / 50);
            last = pic::buildPicture(rt->world, kScreen);
            feedback.observe(*events, rt->world.time().time, last);
            landed.clear();
            blocked.clear();
            events->each<game::events::BlowLanded>([&](const auto& e) { landed.push_back(e); });
            events->each<game::events::BlowBlocked>([&](const auto& e) { blocked.push_back(e); });
            events->clear();
        }
    }
    void call(const char* object, const char* op) {
        std::string error;
        ASSERT_TRUE(eng::Button::invoke(find(object), op, 0, &error)) << error;
    }
    /// She walks into Bilu's reach, where his bar is drawn over him.
    void meetBilu() {
        play(1.0f);
        find("Rodaz").setPosition({-10, 0, -4});
        play(0.5f);
        find("Rodaz").setPosition({-10, 0, -1});
        play(3.6f);
    }
};

TEST_F(BlowsTest, ALandedBlowFlashesAndShowsItsNumberThenBothGo) {
    meetBilu();
    ASSERT_TRUE(last.boss.boss) << "his bar is drawn: she is fighting him";
    EXPECT_EQ(last.boss.name, "Bilu");
    EXPECT_FLOAT_EQ(last.boss.fill, 1);
    EXPECT_EQ(last.hitOn(find("Bilu")), nullptr) << "no blow yet";

    call("Bilu", "BiluHealthScript.DamageTaken");
    play(0.02f);
    const pic::Hit* hit = last.hitOn(find("Bilu"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, pic::Hit::Kind::Landed);
    EXPECT_NEAR(hit->amount, 10, 0.01) << "a tenth of his bar";
    EXPECT_GT(hit->flash(), 0.5f);
    EXPECT_TRUE(hit->numberShown());
    EXPECT_GT(hit->recoil(), 0);
    EXPECT_NEAR(last.boss.fill, 0.9f, 1e-4) << "the plate's bar falls with his";
    ASSERT_EQ(landed.size(), 1u) << "the game told of the blow once";
    EXPECT_EQ(landed[0].target.get(), &find("Bilu"));
    EXPECT_NEAR(landed[0].share, 0.1f, 1e-4);

    play(0.3f);
    hit = last.hitOn(find("Bilu"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->flash(), 0) << "the flash is short";
    EXPECT_TRUE(hit->numberShown()) << "the number stays to be read";
    EXPECT_TRUE(landed.empty());
    play(1.0f);
    EXPECT_EQ(last.hitOn(find("Bilu")), nullptr) << "gone a moment later";

    // A power strike's share of the bar; a blow quickly after it adds to its number, one that
    // comes once the number has had its moment is a number of its own.
    call("Bilu", "BiluHealthScript.DamageTakenFromPow");
    play(0.1f);
    call("Bilu", "BiluHealthScript.DamageTaken");
    play(0.02f);
    auto onHim = [&] {
        std::vector<const pic::Hit*> out;
        for (const pic::Hit& h : last.hits)
            if (h.target == &find("Bilu") && h.kind == pic::Hit::Kind::Landed) out.push_back(&h);
        return out;
    };
    ASSERT_EQ(onHim().size(), 1u) << "quick blows on one figure are one number";
    EXPECT_NEAR(onHim()[0]->amount, 40, 0.01);
    ASSERT_EQ(onHim()[0]->blows.size(), 2u);
    EXPECT_NEAR(onHim()[0]->blows[0].amount, 30, 0.01);
    EXPECT_NEAR(onHim()[0]->blows[1].amount, 10, 0.01);
    EXPECT_GT(onHim()[0]->flash(), 0.5f) << "the second blow flashes him again";
    play(pic::Hit::kAddUpSeconds + 0.05f);
    call("Bilu", "BiluHealthScript.DamageTaken");
    play(0.02f);
    ASSERT_EQ(onHim().size(), 2u) << "a blow after the moment is a number of its own";
    EXPECT_NEAR(onHim()[1]->amount, 10, 0.01);
}

TEST_F(BlowsTest, EveryNumberReadsOnAnyGroundAndHersIsHerColour) {
    meetBilu();
    call("Bilu", "BiluHealthScript.DamageTaken");
    call("Rodaz", "PlayerAttributes.TakeDamageFromSoldier");
    play(0.02f);
    const pic::Hit* his = last.hitOn(find("Bilu"));
    const pic::Hit* hers = last.hitOn(find("Rodaz"));
    ASSERT_TRUE(his && hers);
    EXPECT_TRUE(hers->onHeroine);
    EXPECT_FALSE(his->onHeroine);
    EXPECT_GT(pic::contrast(hers->ink, his->ink), 1.5f) << "her losses are not read as his";
    // Every stroke of a number is drawn on its outline, and the outline over whatever is behind
    // it: the scenes' grounds and walls, the soldiers' and her own colours, the sky, and the two
    // extremes. What the ink is read against is the outline laid over that ground.
    std::vector<eng::Color> grounds = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0.55f, 0.7f, 0.9f, 1}};
    for (const char* look : {"Player", "GoodEnemy", "BadEnemy", "EnemyLevel2", "Bilu", "Dazbog"})
        grounds.push_back(pic::outfitFor(look).body);
    for (const char* scene : {"Lvl1", "Lvl2", "Lvl3"}) {
        std::string error;
        auto other = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(other && other->world.loadSceneNow(scene, error)) << error;
        for (const pic::Figure& f : pic::buildPicture(other->world, kScreen).figures)
            if (f.shape == pic::Figure::Shape::Ground || f.shape == pic::Figure::Shape::Wall)
                grounds.push_back(f.color);
    }
    for (const pic::Hit* h : {his, hers}) {
        ASSERT_TRUE(h->numberShown());
        for (const eng::Color& g : grounds) {
            const float a = h->outline.a;
            const eng::Color behind{h->outline.r * a + g.r * (1 - a), h->outline.g * a + g.g * (1 - a),
                                    h->outline.b * a + g.b * (1 - a), 1};
            EXPECT_GE(pic::contrast(h->ink, behind), 4.5f)
                << (h->onHeroine ? "hers" : "his") << " on " << g.r << " " << g.g << " " << g.b;
        }
    }
}

TEST_F(BlowsTest, OneBlowOnHerIsOneMarkOnHerAndOneNumberOfHerColour) {
    // She walks up to Bilu and lets him strike.
    play(1.0f);
    find("Rodaz").setPosition({-10, 0, -4});
    play(0.5f);
    find("Rodaz").setPosition({-10, 0, -1});
    const eng::GameObject& her = find("Rodaz");
    for (int i = 0; i < 600 && landed.empty(); ++i)
        play(0.02f);
    ASSERT_EQ(landed.size(), 1u) << "Bilu strikes her within 12 s";
    EXPECT_EQ(landed[0].target.get(), &her);
    EXPECT_EQ(landed[0].striker.get(), &find("Bilu")) << "the game tells who struck";
    std::vector<const pic::Hit*> onHer;
    for (const pic::Hit& h : last.hits)
        if (h.target == &her) onHer.push_back(&h);
    ASSERT_EQ(onHer.size(), 1u) << "one blow, one mark on her";
    const pic::Hit& h = *onHer[0];
    EXPECT_EQ(h.kind, pic::Hit::Kind::Landed);
    EXPECT_TRUE(h.onHeroine);
    EXPECT_GT(h.flash(), 0.5f);
    EXPECT_GT(h.recoil(), 0) << "a small knock";
    EXPECT_TRUE(h.numberShown());
    EXPECT_NEAR(h.amount, 10, 0.01) << "a boss's blow: a tenth of her bar";
    EXPECT_TRUE(h.ink == pic::Hit::kHeroineInk) << "her number in her colour";
    EXPECT_FALSE(h.ink == pic::Hit::kFoeInk);
    EXPECT_EQ(h.striker, "Bilu");
    const auto losses = last.heroineLosses();
    ASSERT_EQ(losses.size(), 1u) << "her bar marks the one loss";
    EXPECT_NEAR(losses[0].from, 0.9f, 1e-4);
    EXPECT_NEAR(losses[0].to, 1.0f, 1e-4);
}

TEST_F(BlowsTest, TwoQuickBlowsOnHerAreOneNumberAndTwoMarksOnHerBar) {
    play(0.5f);
    call("Rodaz", "PlayerAttributes.TakeDamageFromSoldier");
    play(0.1f);
    call("Rodaz", "PlayerAttributes.TakeDamageFromSoldier");
    play(0.02f);
    const pic::Hit* h = last.hitOn(find("Rodaz"));
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->amount, 10, 0.01) << "the two soldier's blows add up";
    ASSERT_EQ(h->blows.size(), 2u);
    const auto losses = last.heroineLosses();
    ASSERT_EQ(losses.size(), 2u) << "two quick blows read as two on her bar";
    EXPECT_NEAR(losses[0].from, 0.9f, 1e-4) << "the latest nearest the fill";
    EXPECT_NEAR(losses[0].to, 0.95f, 1e-4);
    EXPECT_NEAR(losses[1].from, 0.95f, 1e-4);
    EXPECT_NEAR(losses[1].to, 1.0f, 1e-4);
    EXPECT_LT(losses[0].age, losses[1].age);
    play(1.0f);
    EXPECT_TRUE(last.heroineLosses().empty()) << "drained away a moment later";
}

TEST_F(BlowsTest, AStrikeOnHerRaisedGuardFlashesBlueAndTakesNothing) {
    meetBilu();
    call("Rodaz", "PlayerMovement.StartBlocking");
    bool met = false;
    for (int i = 0; i < 400 && !met; ++i) {
        play(0.02f);
        EXPECT_TRUE(landed.empty()) << "her guard is up: nothing lands";
        for (const auto& b : blocked)
            met = met || b.guard.get() == &find("Rodaz");
    }
    ASSERT_TRUE(met) << "Bilu strikes within 8 s";
    const pic::Hit* hit = last.hitOn(find("Rodaz"));
    ASSERT_TRUE(hit);
    EXPECT_GT(hit->flash(), 0);
    EXPECT_FALSE(hit->numberShown()) << "a blocked blow takes no health";
}

TEST_F(BlowsTest, NoBossPlateOutsideHisReach) {
    play(1.0f);
    EXPECT_EQ(last.boss.boss, nullptr);
    meetBilu();
    EXPECT_TRUE(last.boss.boss);
    find("Rodaz").setPosition({-3, 0, -1});
    play(0.2f);
    EXPECT_EQ(last.boss.boss, nullptr) << "his bar is hidden away from him";
}

TEST_F(BlowsTest, WatchingForBlowsChangesNothing) {
    auto run = [](bool watch) {
        std::string error;
        auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        EXPECT_TRUE(rt && rt->world.loadSceneNow("ArenaPicture", error)) << error;
        pic::Feedback feedback;
        std::optional<pic::EventLog> events;
        if (watch) events.emplace(rt->world);
        for (int i = 0; i < 300; ++i) {
            if (i == 50) rt->world.scene().find("Rodaz")->setPosition({-10, 0, -1});
            rt->world.step(1.0f / 50);
            if (!watch) continue;
            pic::Picture p = pic::buildPicture(rt->world, kScreen);
            feedback.observe(*events, rt->world.time().time, p);
            events->clear();
        }
        return eng::dumpState(rt->world).dump();
    };
    EXPECT_EQ(run(true), run(false));
}

} // namespace

namespace {

TEST(Figures, TheHeroineIsDressedUnlikeEverySoldierInLevel2sCrowd) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl2", error)) << error;
    rt->world.step(1.0f / 50);
    const pic::Picture p = pic::buildPicture(rt->world, kScreen);
    const pic::Figure* her = nullptr;
    std::vector<const pic::Figure*> others;
    // Her figure goes to `her`, and any other character adds a slot to `others` that is filled
    // with its address. The pointers lead into `p`, which must stay alive and unchanged.
    for (const pic::Figure& f : p.figures) {
        if (f.shape != pic::Figure::Shape::Character) continue;
        (f.look == "Player" ? her : others.emplace_back()) = &f;
    }
    ASSERT_TRUE(her);
    ASSERT_GT(others.size(), 5u) << "a crowd";
    EXPECT_TRUE(her->outfit.ring && her->outfit.hair && her->outfit.cloak);
    // Counted so that the helmet check cannot pass merely because no soldier was found.
    int soldiers = 0;
    for (const pic::Figure* f : others) {
        EXPECT_FALSE(f->outfit == her->outfit) << f->object->path();
        EXPECT_FALSE(f->outfit.ring) << f->object->path() << ": only she stands in a ring";
        if (f->outfit.kind == pic::Outfit::Kind::Foe || f->outfit.kind == pic::Outfit::Kind::Friend) {
            ++soldiers;
            EXPECT_TRUE(f->outfit.helmet) << f->object->path();
        }
    }
    EXPECT_GT(soldiers, 5);

    // Friends and foes by banner; each boss his own build, colour and weapon.
    EXPECT_FALSE(pic::outfitFor("GoodEnemy").banner == pic::outfitFor("BadEnemy").banner);
    const char* bosses[] = {"Bilu",  "Flin",  "Dazbog",    "Vulkan", "Geopardo",
                            "Zahak", "Guena", "Asmodeous", "Karvash"};
    for (const char* a : bosses) {
        EXPECT_EQ(pic::outfitFor(a).kind, pic::Outfit::Kind::Boss) << a;
        // Both names come from the same array, so comparing the pointers is enough to skip a boss
        // paired with himself.
        for (const char* b : bosses) {
            if (a != b) {
                EXPECT_FALSE(pic::outfitFor(a) == pic::outfitFor(b)) << a << " and " << b;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(BlowsTest, HerPowerMovesBurstAtTheStrikesPointInFrontOfHer) {
    play(0.5f);
    for (const char* move : {"PlayerMovement.FirePowEffect", "PlayerMovement.LigntingPowEffect"}) {
        call("Rodaz", move);
        const pic::Effect* shown = nullptr;
        // Waits up to 3 s and ends as soon as an effect is found, before another play() could
        // replace the picture `shown` points into.
        for (int i = 0; i < 150 && !shown; ++i) {
            play(0.02f);
            for (const pic::Effect& e : last.effects)
                if (e.kind == "fire" || e.kind == "lightning") shown = &e;
        }
        ASSERT_TRUE(shown) << move;
        EXPECT_TRUE(shown->atStrike) << move;
        const eng::GameObject& her = find("Rodaz");
        const eng::Vec3 ahead = shown->position - her.position();
        // The dot product over the ground plane is the distance along her facing: facing (0, 0, 1)
        // with an offset of (0, 1, 1.5) gives 1.5, and an effect behind her gives a negative
        // number.
        EXPECT_GT(ahead.x * her.forward().x + ahead.z * her.forward().z, 1.0f) << move << ": in front of her";
        EXPECT_GT(ahead.y, 0.5f) << move << ": at her chest, not at her feet";
        EXPECT_LT(ahead.y, 1.5f) << move << ": not over her head";
        // Time for this burst to pass, since the search accepts either kind and could take a
        // lingering one for the next move's.
        play(3.0f);
    }
}

} // namespace
