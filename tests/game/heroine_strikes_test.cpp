// Strike resolution against enemies in the heroine's reach: bosses' guards, enemies without the
// struck component, who keeps a place on her list, and the minimal strike component.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/NewRodazScript.h"
#include "game/heroine/PlayerMovement.h"
#include "heroine_world.h"

using namespace game;

namespace {

/// Stands in for a blocking boss's behaviour: only its guard flag is read.
struct GuardStandIn : eng::Behaviour {
    bool GuenaBlocking = false;
    static void describe(eng::TypeBuilder<GuardStandIn>& t) {
        t.field("GuenaBlocking", &GuardStandIn::GuenaBlocking);
    }
};

struct Strikes : heroine_test::GameWorld {
    PlayerMovement* controls = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        auto& registry = eng::TypeRegistry::instance();
        if (!registry.find("GuardStandIn")) registry.add<GuardStandIn>("GuardStandIn");
        load("ArenaHeroine");
        controls = scene().find("Rodaz")->getComponent<PlayerMovement>();
        frames(1);
    }
    /// An enemy in her reach (she stands at the origin) with one health component.
    template <class Health>
    Health* enemy(const std::string& name, const std::string& tag, eng::Vec3 at = {0, 0, 1.5f}) {
        eng::GameObject* o = scene().createObject(name);
        o->setTag(tag);
        o->setLocalPosition(at);
        o->addComponent<eng::SphereCollider>()->isTrigger = true;
        Health* h = o->addComponent<Health>();
        scene().wake(o);
        return h;
    }
    const std::string& state() { return controls->Anim->stateName(); }
    /// Frames until her state machine is in `name` (at most two seconds).
    bool until(const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            if (state() == name) return true;
            frames(1);
        }
        return false;
    }
    bool strikeOnce() {
        controls->NormalAttack();
        for (int i = 0; i < 10 && state() != "Attack1" && state() != "Attack2"; ++i)
            frames(1);
        if (state() != "Attack1" && state() != "Attack2") return false;
        frames(10);
        return until("Idle");
    }
};

} // namespace

TEST_F(Strikes, GuenasRaisedGuardWithholdsThePassAndStillConsumesIt) {
    auto* guena = enemy<EnemyHealth>("Guena", "Guena");
    auto* guard = guena->gameObject().addComponent<GuardStandIn>();
    controls->GAi = guard; // looked up at start only in her level
    guard->GuenaBlocking = true;
    frames(2);
    controls->NormalAttack();
    ASSERT_TRUE(until("Attack2"));
    frames(5);
    EXPECT_FLOAT_EQ(guena->Health, 200);
    EXPECT_GE(controls->counter, 1);
    guard->GuenaBlocking = false; // lowered within the same strike: too late
    frames(5);
    EXPECT_FLOAT_EQ(guena->Health, 200);
    ASSERT_TRUE(until("Idle"));
    ASSERT_TRUE(strikeOnce());
    EXPECT_FLOAT_EQ(guena->Health, 150);
}

TEST_F(Strikes, WithoutTheBossBehaviourNothingIsWithheld) {
    auto* karvash = enemy<EnemyHealth>("Karvash", "Karvash");
    frames(2);
    ASSERT_TRUE(strikeOnce());
    EXPECT_FLOAT_EQ(karvash->Health, 150);
}

TEST_F(Strikes, AnEnemyWithoutTheStruckComponentIsLeftOutOfThePass) {
    auto* bilu = enemy<BiluHealthScript>("Bilu", "Bilu", {0.5f, 0, 1.5f});
    auto* soldier = enemy<EnemyHealth>("Soldier", "Enemy", {-0.5f, 0, 1.5f});
    frames(2);
    ASSERT_EQ(controls->enemiesInTrigger.size(), 2u);
    ASSERT_TRUE(strikeOnce());
    // Whichever stay event came first chose the component; the other enemy lacks it.
    bool biluStruck = bilu->Health == 900;
    bool soldierStruck = soldier->Health == 150;
    EXPECT_NE(biluStruck, soldierStruck);
    EXPECT_TRUE(bilu->Health == 1000 || biluStruck);
    EXPECT_TRUE(soldier->Health == 200 || soldierStruck);
}

TEST_F(Strikes, LeavingTagsEmptyTheListAndOnlyStayingEnemiesComeBack) {
    auto* dazbog = enemy<EnemyHealth>("Dazbog", "Dazbog", {0.8f, 0, 1});
    enemy<BiluHealthScript>("Bilu", "Bilu", {-0.8f, 0, 1});
    auto* zahak = enemy<EnemyHealth>("Zahak", "Zahak", {0, 0, 1.5f});
    frames(2);
    ASSERT_EQ(controls->enemiesInTrigger.size(), 3u);
    dazbog->gameObject().setPosition({0, 0, 20}); // leaves: the whole list goes
    frames(1);
    // Zahak is listed again by its next stay event; Bilu only comes back by entering again.
    ASSERT_EQ(controls->enemiesInTrigger.size(), 1u);
    EXPECT_EQ(controls->enemiesInTrigger[0].get(), &zahak->gameObject());
    zahak->gameObject().setPosition({0, 0, -20}); // Zahak leaving clears nothing
    frames(2);
    ASSERT_EQ(controls->enemiesInTrigger.size(), 1u);
    scene().destroy(&zahak->gameObject());
    frames(2); // destroyed entries are pruned every frame
    EXPECT_TRUE(controls->enemiesInTrigger.empty());
}

TEST_F(Strikes, TheMinimalStrikeHitsItsListOncePerIdleCycle) {
    auto* target = enemy<EnemyHealth>("Target", "Enemy", {30, 0, 0});
    eng::GameObject* striker = scene().createObject("Striker");
    striker->setLocalPosition({20, 0, 0});
    auto* anim = striker->addComponent<eng::Animator>();
    anim->controller = "Rodaz";
    striker->addComponent<eng::SphereCollider>()->isTrigger = true;
    auto* strike = striker->addComponent<RodazDamageScript>();
    strike->enemiesInTrigger.emplace_back(&target->gameObject());
    scene().wake(striker);
    auto walkIn = [&](const char* name, const char* tag) {
        eng::GameObject* o = scene().createObject(name);
        o->setTag(tag);
        o->setLocalPosition({20, 0, 1});
        o->addComponent<eng::SphereCollider>();
        scene().wake(o);
        frames(1);
    };
    walkIn("Passer", "GoodEnemy"); // not striking: logged only
    EXPECT_EQ(world().log().count("Entered"), 1u);
    EXPECT_FLOAT_EQ(target->Health, 200);

    anim->setBool("CanAttack1", true);
    frames(2);
    ASSERT_EQ(anim->stateName(), "Attack1");
    walkIn("First", "BadEnemy");
    walkIn("Second", "BadEnemy");
    EXPECT_EQ(world().log().count("Entered"), 3u);
    EXPECT_EQ(world().log().count("Damage Taken"), 1u);
    EXPECT_FLOAT_EQ(target->Health, 150);

    anim->setBool("CanAttack1", false);
    for (int i = 0; i < 60 && anim->stateName() != "Idle"; ++i)
        frames(1);
    frames(1);
    anim->setBool("CanAttack1", true);
    frames(2);
    walkIn("Third", "GoodEnemy");
    EXPECT_FLOAT_EQ(target->Health, 100);
    walkIn("Bystander", "Enemy"); // other tags are not its business
    EXPECT_EQ(world().log().count("Entered"), 4u);
}

namespace {
struct BossLookUp : heroine_test::GameWorld {};
} // namespace

// The two guard-reading bosses are looked up at start only in their own levels.
TEST_F(BossLookUp, GuenaInLevelSixAndKarvashInLevelEightOnly) {
    struct Case {
        const char* scene;
        bool guena, karvash;
    };
    for (Case c : {Case{"Lvl6", true, false}, Case{"Lvl8", false, true}, Case{"Lvl5", false, false}}) {
        SCOPED_TRACE(c.scene);
        loadEmpty(c.scene);
        eng::GameObject* her = world().instantiate({"Rodaz"}, {});
        eng::GameObject* guena = world().instantiate({"Guena"}, {20, 0, 0});
        eng::GameObject* karvash = world().instantiate({"Karvash"}, {-20, 0, 0});
        ASSERT_TRUE(her && guena && karvash);
        auto* controls = her->getComponent<PlayerMovement>();
        controls->GuenaRef = guena;
        controls->KarvashRef = karvash;
        frames(1);
        EXPECT_EQ(static_cast<bool>(controls->GAi), c.guena);
        EXPECT_EQ(static_cast<bool>(controls->KarvAI), c.karvash);
        if (c.guena) {
            EXPECT_EQ(controls->GAi->typeInfo()->name, "GuenaAI");
        }
        if (c.karvash) {
            EXPECT_EQ(controls->KarvAI->typeInfo()->name, "KarvashAI");
        }
    }
}
