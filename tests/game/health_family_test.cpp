// The enemy health family: every member's numbers, run through its real damage operations.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/ui/Image.h"
#include "game/enemies/EnemyHealth.h"
#include "heroine_world.h"

using namespace game;

namespace {

// Turns rows of blows and expected numbers into checks on several unrelated health components. A
// row's name selects the component, build spawns it with a bar and wraps it in a Probe, and the
// shared test body strikes and reads only through that Probe. The components must be built before
// the first frame, because starting them sets the bar. Separate tests below cover logging, a
// vulnerability flag and a bar drawn by scaling.
enum Blow { N, P }; // normal hit, power hit

struct HealthCase {
    const char* name;
    float health; // starting health as placed (0: the member's default)
    float factor; // HealthFactor, for EnemyHealth only
    std::vector<Blow> blows;
    float healthAfter;
    float barAfter; // AmountHealth (0 at least)
    bool dead;
};

// Lets the test framework print a failing row by its name.
std::ostream& operator<<(std::ostream& os, const HealthCase& c) {
    return os << c.name;
}

// Hides the component's type behind closures. They hold raw pointers to the component and the
// fixture, so a Probe must not be used after those are gone.
struct Probe {
    std::function<void(Blow)> hit;
    std::function<float()> health, amount;
    std::function<bool()> dead, barShown;
    std::function<float()> fill;
};

struct HealthTable : heroine_test::GameWorld, ::testing::WithParamInterface<HealthCase> {
    // The bar and the object hidden at death, as a level designer would place them.
    eng::Image* bar = nullptr;
    eng::GameObject* frame = nullptr;

    // The fill is a child of the frame, so either object can serve as the one hidden at death. A
    // health of 0 or less leaves the component's own default in place.
    template <class T> T* enemy(float health) {
        T* h = spawn<T>("Enemy");
        frame = scene().createObject("BarFrame");
        bar = scene().createObject("BarFill", frame)->addComponent<eng::Image>();
        scene().wake(frame);
        if (health > 0) h->Health = health;
        return h;
    }

    // Relies only on field names the components share, not on a common base. It leaves hit and
    // barShown empty; the caller must set both, since calling an empty std::function throws.
    template <class T> Probe probe(T* h) {
        Probe p;
        p.health = [h] { return h->Health; };
        p.amount = [h] { return h->AmountHealth; };
        p.dead = [h] { return h->IsDead; };
        p.fill = [this] { return bar->fillAmount(); };
        return p;
    }
};

Probe build(HealthTable& t, const std::string& member, float health, float factor) {
    if (member == "EnemyHealth") {
        auto* h = t.enemy<EnemyHealth>(health);
        h->HealthBar = t.bar;
        h->FullHealthBar = t.frame;
        h->HealthFactor = factor;
        Probe p = t.probe(h);
        p.hit = [h](Blow b) { b == N ? h->DamageTaken() : h->DamageTakenFromPowAttack(); };
        p.barShown = [&t] { return t.frame->activeSelf(); };
        return p;
    }
    // For components that hide a separate frame at death and name their power hit
    // DamageTakenFromPowAttack.
    auto withFrame = [&](auto* h) {
        h->HealthBar = t.bar;
        h->FullHealthBar = t.frame;
        Probe p = t.probe(h);
        p.hit = [h](Blow b) { b == N ? h->DamageTaken() : h->DamageTakenFromPowAttack(); };
        p.barShown = [&t] { return t.frame->activeSelf(); };
        return p;
    };
    // For components without a frame: the fill's own object is what disappears, and the power hit
    // is called DamageTakenFromPow.
    auto ownBar = [&](auto* h) {
        h->HealthBar = t.bar;
        Probe p = t.probe(h);
        p.hit = [h](Blow b) { b == N ? h->DamageTaken() : h->DamageTakenFromPow(); };
        p.barShown = [&t] { return t.bar->gameObject().activeSelf(); };
        return p;
    };
    if (member == "EnemySoldierHealth") return withFrame(t.enemy<EnemySoldierHealth>(health));
    if (member == "GeopardoHealthScript") return withFrame(t.enemy<GeopardoHealthScript>(health));
    if (member == "VulkanHealthScript") return withFrame(t.enemy<VulkanHealthScript>(health));
    if (member == "BiluHealthScript") return ownBar(t.enemy<BiluHealthScript>(health));
    if (member == "FlinHealthScript") return ownBar(t.enemy<FlinHealthScript>(health));
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty Probe returned.
    ADD_FAILURE() << "unknown member " << member;
    return {};
}

} // namespace

TEST_P(HealthTable, BlowsLowerHealthAndBarIndependently) {
    const HealthCase& c = GetParam();
    load("ArenaHeroine");
    std::string member = c.name;
    // "BiluHealthScript:ten hits" becomes "BiluHealthScript"; a name with no colon is kept whole.
    member = member.substr(0, member.find(':'));
    Probe p = build(*this, member, c.health, c.factor);
    frames(1); // start(): the bar's fill becomes AmountHealth
    // No frame runs during or after the blows, so the checks see what the damage calls did by
    // themselves.
    for (Blow b : c.blows)
        p.hit(b);
    EXPECT_FLOAT_EQ(p.health(), c.healthAfter);
    EXPECT_NEAR(p.amount(), c.barAfter, 1e-5);
    // The image never shows less than empty: the soldier's amount of -0.25 must appear as a fill
    // of 0.
    EXPECT_NEAR(p.fill(), std::fmax(0.0f, c.barAfter), 1e-5);
    EXPECT_EQ(p.dead(), c.dead);
    EXPECT_EQ(p.barShown(), !c.dead);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMember, HealthTable,
    ::testing::Values(
        HealthCase{"EnemyHealth:three hits leave 50", 200, 1, {N, N, N}, 50, 0.25f, false},
        HealthCase{"EnemyHealth:four hits kill", 200, 1, {N, N, N, N}, 0, 0, true},
        HealthCase{"EnemyHealth:one power hit kills", 200, 1, {P}, 0, 0, true},
        HealthCase{"EnemyHealth:factor 2 takes eight", 400, 2, {N, N, N, N, N, N, N}, 50, 0.125f, false},
        HealthCase{"EnemyHealth:factor 2 eighth kills", 400, 2, {N, N, N, N, N, N, N, N}, 0, 0, true},
        HealthCase{"EnemyHealth:mismatched factor", 600, 1, {N, N, N, N}, 400, 0, false},
        HealthCase{"EnemyHealth:half a point left lives", 50.5f, 1, {N}, 0.5f, 0.75f, false},
        // Health may pass 0 on the killing blow; the bar's value stops there.
        HealthCase{"EnemySoldierHealth:no factor", 0, 0, {N, P}, -50, 0, true},
        HealthCase{"BiluHealthScript:ten hits", 0, 0, {N, N, N, N, N, N, N, N, N, N}, 0, 0, true},
        HealthCase{"BiluHealthScript:three power and one", 0, 0, {P, P, P, N}, 0, 0, true},
        HealthCase{"FlinHealthScript:nine hits", 0, 0, {N, N, N, N, N, N, N, N, N}, 100, 0.1f, false},
        HealthCase{"GeopardoHealthScript:power", 0, 0, {P, P, N}, 150, 1 - 2 * 0.3030303f - 0.1f, false},
        HealthCase{"VulkanHealthScript:bar outlasts health", 0, 0, {P, P, N, N}, 0, 0.1439394f, true}),
    [](const ::testing::TestParamInfo<HealthCase>& i) {
        std::string n;
        for (const char* s = i.param.name; *s; ++s)
            if (std::isalnum(static_cast<unsigned char>(*s))) n += *s;
        return n;
    });

namespace {
struct HealthVariants : heroine_test::GameWorld {};
} // namespace

TEST_F(HealthVariants, FlinLogsItsHitsAndItsDeath) {
    load("ArenaHeroine");
    auto* flin = spawn<FlinHealthScript>("Flin", "Flin");
    frames(1);
    // The table shows nine hits leaving 100 health, so the tenth kills; it must log its damage as
    // well as the death.
    for (int i = 0; i < 10; ++i)
        flin->DamageTaken();
    EXPECT_EQ(world().log().count("Damage taken"), 10u);
    EXPECT_EQ(world().log().count("Flin Died"), 1u);
    EXPECT_TRUE(flin->IsDead);
}

TEST_F(HealthVariants, DazbogVariantIgnoresHitsWhileNotVulnerable) {
    load("ArenaHeroine");
    auto* d = spawn<DazbogHealthScript>("Dazbog", "Dazbog");
    d->IsVurnable = true; // cleared again when it starts
    frames(1);
    for (int i = 0; i < 20; ++i) {
        d->DamageTaken();
        d->DamageTakenFromPowAttack();
    }
    EXPECT_FALSE(d->IsVurnable);
    EXPECT_FLOAT_EQ(d->Health, 500);
    EXPECT_FLOAT_EQ(d->AmountHealth, 1);
    EXPECT_FALSE(d->IsDead);
    // Raising the flag after the start makes the same power hit count: 500 - 150 = 350, so the
    // flag was what blocked the earlier ones.
    d->IsVurnable = true;
    d->DamageTakenFromPowAttack();
    EXPECT_FLOAT_EQ(d->Health, 350);
}

TEST_F(HealthVariants, Enemy2BarIsAScaleThatEmptiesBeforeHealth) {
    load("ArenaHeroine");
    auto* e = spawn<Enemy2HealthScript>("Enemy2");
    eng::GameObject* bar = scene().createObject("Scale");
    scene().wake(bar);
    e->HealthBar = bar;
    frames(1);
    // Eight hits bring the x scale to 0 with the enemy still alive; the bar object is hidden only
    // once four more have killed it.
    for (int i = 0; i < 8; ++i)
        e->DamageTaken();
    EXPECT_NEAR(bar->localScale().x, 0, 1e-6);
    EXPECT_FALSE(e->IsDead);
    for (int i = 0; i < 4; ++i)
        e->DamageTaken();
    EXPECT_TRUE(e->IsDead);
    EXPECT_FLOAT_EQ(e->Health, 0);
    EXPECT_FALSE(bar->activeSelf());
}
