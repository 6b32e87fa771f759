#include "game/enemies/SquadSoldiers.h"

#include "engine/core/Random.h"
#include "game/enemies/CoinDrop.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Tags.h"

namespace game {

using namespace kit;
namespace A = anim;

// With rolls 0 to 9 the split is even: 0 to 4 give the first attack, 5 to 9 the second.
const char* squadMove(int b) {
    return b < 5 ? A::CanAttack1 : A::CanAttack2;
}

namespace {

// What both squad kinds do while the heroine stays within reach, and when she leaves.
struct SquadReach {
    // These are references to the soldier's own members, so a SquadReach is built for a single
    // call and must not be stored beyond it.
    EnemyBehaviour& self;
    const eng::Ref<eng::Animator>& anim;
    const eng::Ref<eng::NavAgent>& nav;
    const eng::Ref<EnemyHealth>& health;
    const HeroineLink& heroine;

    void stay(bool& triggered, int& b, int& counter) const {
        if (health && health->IsDead) {
            set(anim, A::CanDie, true);
        } else {
            triggered = true;
            set(anim, A::CanAttack, false);
            set(anim, A::CanJog, false);
            b = self.random().range(0, 10);
            self.request(anim, squadMove(b), squad_rules::AttackClear);
        }
        // Dealt here, so a swing under way when she leaves lands nothing.
        if (inAnyState(anim, {A::Attack1, A::Attack2}) && passOnce(counter)) heroine.TakeDamageFromSoldier();
    }
    void leave(bool& triggered) const {
        triggered = false;
        resume(nav);
        destination(nav, heroine.object());
        set(anim, A::CanJog, true);
    }
    /// What both squad kinds do each step once they have moved: re-arm on "Idle", hold while she
    /// is in reach, chase while she is not, face her while striking, and die once.
    void afterMove(bool engaged, bool triggered, int& counter, bool& dying, eng::Ref<eng::NavAgent>& agent,
                   const eng::Prefab& coin) const {
        if (inState(anim, A::Idle)) counter = 0;
        if (triggered && engaged) {
            stop(nav);
            set(anim, A::CanJog, false);
        }
        if (!triggered && engaged) {
            resume(nav);
            destination(nav, heroine.object());
            speed(nav, squad_rules::ChaseSpeed);
        }
        if (inAnyState(anim, {A::Attack1, A::Attack2})) face(self.gameObject(), heroine.object());
        if (health && health->IsDead) {
            dying = true;
            die(agent, coin);
        }
    }
    void die(eng::Ref<eng::NavAgent>& agent, const eng::Prefab& coin) const {
        removeAgent(self, agent);
        set(anim, A::CanAttack1, false);
        set(anim, A::CanAttack2, false);
        set(anim, A::CanWalk, false);
        set(anim, A::CanJog, false);
        set(anim, A::CanDie, true);
        SpawnCoin(self, coin, squad_rules::CoinAfter);
        destroySelf(self, squad_rules::DestroyAfter);
    }
};

} // namespace

// ---- SoldierAI -------------------------------------------------------------------------------

void SoldierAI::start() {
    pAttributes.lookUp(Playertarget.get(), gameObject());
    anim = gameObject().getComponent<eng::Animator>();
    navAgent = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    KatiyaEncountred = false;
    Triggered = false;
}

void SoldierAI::patrol() {
    if (!CanNavigate) return;
    set(anim, A::CanWalk, true);
    destination(navAgent, slot(PatrolPoint, a));
    speed(navAgent, squad_rules::PatrolSpeed);
}

void SoldierAI::physicsStep() {
    if (dying_) return;
    if (KatiyaEncountred) {
        set(anim, A::CanWalk, false);
        set(anim, A::CanJog, true);
        destination(navAgent, pAttributes.object());
        speed(navAgent, squad_rules::EngagedSpeed);
    } else {
        set(anim, A::CanWalk, true);
        set(anim, A::CanJog, false);
        patrol();
    }
    SquadReach{*this, anim, navAgent, EHealth, pAttributes}.afterMove(KatiyaEncountred, Triggered, counter,
                                                                      dying_, navAgent, CoinPrefab);
}

void SoldierAI::onEnter(eng::Collider& other) {
    if (isWaypoint(other)) {
        a = a < squad_rules::LastPatrolPoint ? a + 1 : 0;
    } else if (isPlayer(other)) {
        KatiyaEncountred = true;
        Triggered = true;
        set(anim, A::CanWalk, false);
        set(anim, A::CanJog, false);
        request(anim, A::CanAttack1, squad_rules::AttackClear);
    }
}

void SoldierAI::onStay(eng::Collider& other) {
    if (isPlayer(other)) SquadReach{*this, anim, navAgent, EHealth, pAttributes}.stay(Triggered, b, counter);
}

void SoldierAI::onLeave(eng::Collider& other) {
    if (isPlayer(other)) SquadReach{*this, anim, navAgent, EHealth, pAttributes}.leave(Triggered);
}

void SoldierAI::describe(eng::TypeBuilder<SoldierAI>& t) {
    t.listensTo({tags::Player, tags::Navigation});
    t.field("PatrolPoint", &SoldierAI::PatrolPoint).field("Playertarget", &SoldierAI::Playertarget);
    t.field("CoinPrefab", &SoldierAI::CoinPrefab).field("KatiyaEncountred", &SoldierAI::KatiyaEncountred);
    t.field("Triggered", &SoldierAI::Triggered).field("a", &SoldierAI::a).field("b", &SoldierAI::b);
    t.field("counter", &SoldierAI::counter).field("CanNavigate", &SoldierAI::CanNavigate);
}

// ---- Dazbog_Soldiers ---------------------------------------------------------------------------

void Dazbog_Soldiers::start() {
    // The engage flag belongs to the level scripts: it is never reset here.
    pAttributes.lookUp(Playertarget.get(), gameObject());
    anim = gameObject().getComponent<eng::Animator>();
    navAgent = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    Triggered = false;
    stop(navAgent);
}

void Dazbog_Soldiers::frame() {
    if (dying_) return;
    if (AttackRodaz) {
        resume(navAgent);
        set(anim, A::CanJog, true);
        destination(navAgent, pAttributes.object());
        speed(navAgent, squad_rules::ChaseSpeed);
    }
    SquadReach{*this, anim, navAgent, EHealth, pAttributes}.afterMove(AttackRodaz, Triggered, counter, dying_,
                                                                      navAgent, CoinPrefab);
}

void Dazbog_Soldiers::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    set(anim, A::CanJog, false);
    request(anim, A::CanAttack1, squad_rules::AttackClear);
}

void Dazbog_Soldiers::onStay(eng::Collider& other) {
    if (isPlayer(other)) SquadReach{*this, anim, navAgent, EHealth, pAttributes}.stay(Triggered, b, counter);
}

void Dazbog_Soldiers::onLeave(eng::Collider& other) {
    if (isPlayer(other)) SquadReach{*this, anim, navAgent, EHealth, pAttributes}.leave(Triggered);
}

void Dazbog_Soldiers::describe(eng::TypeBuilder<Dazbog_Soldiers>& t) {
    t.listensTo({tags::Player});
    t.field("Playertarget", &Dazbog_Soldiers::Playertarget).field("CoinPrefab", &Dazbog_Soldiers::CoinPrefab);
    t.field("AttackRodaz", &Dazbog_Soldiers::AttackRodaz).field("Triggered", &Dazbog_Soldiers::Triggered);
    t.field("b", &Dazbog_Soldiers::b).field("counter", &Dazbog_Soldiers::counter);
}

} // namespace game
