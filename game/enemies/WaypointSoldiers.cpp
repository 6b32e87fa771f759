#include "game/enemies/WaypointSoldiers.h"

#include "engine/core/Log.h"
#include "game/enemies/CoinDrop.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Tags.h"

namespace game {

using namespace kit;
namespace A = anim;

// A negative lastWaypoint means the list's own length sets the end: with count 4, index 2 goes to
// 3 and 3 wraps to 0. An empty list gives last = -1, so the result is 0. An index already past the
// end also returns to 0.
int nextWaypoint(const WaypointSoldierRule& rule, int i, int count) {
    int last = rule.lastWaypoint >= 0 ? rule.lastWaypoint : count - 1;
    return i < last ? i + 1 : 0;
}

void soldierHitGuard(int& counter, const HeroineLink& heroine) {
    if (!passOnce(counter)) return;
    if (heroine.isBlocking())
        heroine.metGuard();
    else
        heroine.TakeDamageFromSoldier();
}

namespace {
// The designer fields the family shares, under each member's own names.
template <class T> void describeSoldierCounters(eng::TypeBuilder<T>& t) {
    t.field("counter", &T::counter);
}
} // namespace

// ---- Enemy2AI ------------------------------------------------------------------------------

void Enemy2AI::start() {
    Nav = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    pAttributes.lookUp(Target.get(), gameObject());
    Triggered = false;
    HasAttacked = false;
}

namespace {
// In the order of Enemy2AI::FrameAnim.
constexpr std::array<AnimName, Enemy2AI::FrameAnimCount> kEnemy2FrameAnim = {
    {{A::Idle, true}, {A::jog, true}, {A::Attack, true}, {A::CanWalk, false}, {A::CanJog, false}}};
} // namespace

void Enemy2AI::frame() {
    if (dying_) return; // a dead soldier makes no more requests
    // Every soldier sets and tests the same names every frame: by their places in the machine.
    eng::Animator* anim = frameAnim_.get(Anim, kEnemy2FrameAnim);
    auto in = [&](FrameAnim k) { return anim && anim->isStateAt(frameAnim_[k]); };
    auto raise = [&](FrameAnim k, bool on) {
        if (anim) anim->setBoolAt(frameAnim_[k], on);
    };
    if (in(IdleState)) counter = 0;
    if (!HasAttacked && CanNav) {
        raise(WalkParameter, true);
        destination(Nav, slot(NavigationWayPoint, i));
    }
    if (HasAttacked && !Triggered) {
        raise(JogParameter, true);
        raise(WalkParameter, false);
    } else {
        resume(Nav);
    }
    if (in(JogState)) {
        speed(Nav, waypoint_rules::Enemy2.chaseSpeed);
        destination(Nav, pAttributes.object());
    }
    if (in(AttackState)) face(gameObject(), pAttributes.object());
    if (EHealth && EHealth->IsDead) deathSteps();
}

// dying_ goes up first, and frame returns on it, so the agent, the coin and the removal are
// handled once. Trigger handlers do not test dying_; they check IsDead for themselves.
void Enemy2AI::deathSteps() {
    dying_ = true;
    removeAgent(*this, Nav);
    removeReach(*this);
    set(Anim, A::CanAttack, false);
    set(Anim, A::CanWalk, false);
    set(Anim, A::CanJog, false);
    set(Anim, A::CanDie, true);
    SpawnCoin(*this, CoinPrefab, waypoint_rules::Enemy2.coinAfter);
    destroySelf(*this, waypoint_rules::Enemy2.destroyAfter);
}

void Enemy2AI::onEnter(eng::Collider& other) {
    if (isWaypoint(other)) {
        i = nextWaypoint(waypoint_rules::Enemy2, i, static_cast<int>(NavigationWayPoint.size()));
    } else if (isPlayer(other)) {
        Triggered = true;
        HasAttacked = true;
        set(Anim, A::CanJog, false);
        set(Anim, A::CanWalk, false);
        set(Anim, A::CanAttack, true);
    }
}

void Enemy2AI::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (EHealth && EHealth->IsDead) {
        set(Anim, A::CanDie, true);
    } else {
        request(Anim, A::CanAttack, waypoint_rules::Enemy2.attackClear);
    }
    // Being called from onStay is what ties the hit to her presence: a swing that outlasts her
    // stay deals nothing.
    if (inState(Anim, A::Attack)) soldierHitGuard(counter, pAttributes);
}

void Enemy2AI::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = false;
    set(Anim, A::CanAttack, false);
    // A soldier killed while she was inside must not receive a jog request that would compete with
    // CanDie.
    if (!(EHealth && EHealth->IsDead)) set(Anim, A::CanJog, true);
}

void Enemy2AI::describe(eng::TypeBuilder<Enemy2AI>& t) {
    t.listensTo({tags::Player, tags::Navigation});
    t.field("NavigationWayPoint", &Enemy2AI::NavigationWayPoint).field("Anim", &Enemy2AI::Anim);
    t.field("Target", &Enemy2AI::Target).field("i", &Enemy2AI::i).field("Triggered", &Enemy2AI::Triggered);
    t.field("HasAttacked", &Enemy2AI::HasAttacked);
    describeSoldierCounters(t);
    t.field("CoinPrefab", &Enemy2AI::CoinPrefab).field("CanNav", &Enemy2AI::CanNav);
}

// ---- Good_SoldierAI --------------------------------------------------------------------------

void Good_SoldierAI::start() {
    enemyCanDie = false;
    navAgent = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    pAttrubutes.lookUp(targetPlayer.get(), gameObject());
    triggered = false;
    ifAttcked = false;
}

// Tests only triggered, so it also runs for a provoked soldier she has left. EnemyFollowPlayer
// then overwrites the destination and clears CanWalk in the same frame, which is why it has to
// come later.
void Good_SoldierAI::EnemyPatrolling() {
    if (triggered) return;
    destination(navAgent, slot(navigationWayPoint, i));
    set(anim, A::CanWalk, true);
}

// Runs in each frame she is inside, so the attack request is raised again and its timed clearing
// asked for again. The agent stopped here is resumed by EnemyFollowPlayer.
void Good_SoldierAI::EnemyAttacking() {
    if (!triggered) return;
    set(anim, A::CanJog, false);
    set(anim, A::CanWalk, false);
    set(anim, A::CanAttack, true);
    stop(navAgent);
    clearAfter(anim, A::CanAttack, waypoint_rules::GoodSoldier.attackClear);
    face(gameObject(), pAttrubutes.object());
}

// Needs both conditions: she is outside now, and contact or an attack has happened before. Without
// the second, the waypoint order from EnemyPatrolling stands.
void Good_SoldierAI::EnemyFollowPlayer() {
    if (triggered || !ifAttcked) return;
    set(anim, A::CanAttack, false);
    set(anim, A::CanWalk, false);
    set(anim, A::CanJog, true);
    resume(navAgent);
    destination(navAgent, pAttrubutes.object());
    speed(navAgent, waypoint_rules::GoodSoldier.chaseSpeed);
}

// Acts on this soldier's own death, which onStay reports through enemyCanDie. The dying_ test is
// needed here as well as in frame, because describe also exposes this method by name.
void Good_SoldierAI::CheckIfPlayerDied() {
    if (!enemyCanDie || dying_) return;
    dying_ = true;
    removeAgent(*this, navAgent);
    removeReach(*this);
    set(anim, A::CanAttack, false);
    set(anim, A::CanJog, false);
    set(anim, A::CanDie, true);
    SpawnCoin(*this, CoinPrefab, waypoint_rules::GoodSoldier.coinAfter);
    destroySelf(*this, waypoint_rules::GoodSoldier.destroyAfter);
}

// The three movement steps run in a fixed order in which later ones override earlier ones, and
// death comes after them so that its requests are the last word on the animator.
void Good_SoldierAI::frame() {
    if (dying_) return;
    EnemyPatrolling();
    EnemyAttacking();
    EnemyFollowPlayer();
    CheckIfPlayerDied();
    if (inState(anim, A::Idle)) counter = 0;
    if (inState(anim, A::Attack)) ifAttcked = true;
}

void Good_SoldierAI::onEnter(eng::Collider& other) {
    if (isWaypoint(other)) {
        i = nextWaypoint(waypoint_rules::GoodSoldier, i, static_cast<int>(navigationWayPoint.size()));
    } else if (isPlayer(other)) {
        triggered = true;
        ifAttcked = true;
    }
}

void Good_SoldierAI::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    set(anim, A::CanAttack, true);
    if (inState(anim, A::Attack)) soldierHitGuard(counter, pAttrubutes);
    clearAfter(anim, A::CanAttack, waypoint_rules::GoodSoldier.attackClear);
    // Only here, with the heroine inside, does a dead soldier start dying.
    if (EHealth && EHealth->IsDead) enemyCanDie = true;
}

// No animator request is changed here; the next frame sees triggered down and EnemyFollowPlayer
// switches from attack to jog.
void Good_SoldierAI::onLeave(eng::Collider& other) {
    if (isPlayer(other)) triggered = false;
}

void Good_SoldierAI::describe(eng::TypeBuilder<Good_SoldierAI>& t) {
    t.listensTo({tags::Player, tags::Navigation});
    t.field("navigationWayPoint", &Good_SoldierAI::navigationWayPoint).field("anim", &Good_SoldierAI::anim);
    t.field("targetPlayer", &Good_SoldierAI::targetPlayer).field("i", &Good_SoldierAI::i);
    describeSoldierCounters(t);
    t.field("triggered", &Good_SoldierAI::triggered).field("ifAttcked", &Good_SoldierAI::ifAttcked);
    t.field("enemyCanDie", &Good_SoldierAI::enemyCanDie).field("CoinPrefab", &Good_SoldierAI::CoinPrefab);
    t.op("EnemyPatrolling", &Good_SoldierAI::EnemyPatrolling)
        .op("EnemyAttacking", &Good_SoldierAI::EnemyAttacking);
    t.op("EnemyFollowPlayer", &Good_SoldierAI::EnemyFollowPlayer);
    t.op("CheckIfPlayerDied", &Good_SoldierAI::CheckIfPlayerDied);
}

// ---- EnemyLv6AI ------------------------------------------------------------------------------

void EnemyLv6AI::start() {
    // The engage flag is left as the wave set it: a wave may wake the soldier before it starts.
    Nav = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    pAttributes.lookUp(Target.get(), gameObject());
}

void EnemyLv6AI::frame() {
    if (dying_) return;
    if (inState(Anim, A::Idle)) counter = 0;
    // A wave that sets HasAttacked sends the soldier after her without any contact, because this
    // line needs only that flag and her being out of reach.
    if (HasAttacked && !Triggered) set(Anim, A::CanJog, true);
    // Stopping and resuming are decided anew in each frame from Triggered, so onEnter and onLeave
    // need not touch the agent.
    if (Triggered)
        stop(Nav);
    else
        resume(Nav);
    if (inState(Anim, A::jog)) {
        speed(Nav, waypoint_rules::EnemyLv6.chaseSpeed);
        destination(Nav, pAttributes.object());
    }
    if (inState(Anim, A::Attack)) face(gameObject(), pAttributes.object());
    // This check sits last so that its animator requests override the CanJog raised earlier in the
    // frame. From the next frame on, dying_ ends the method at its first line.
    if (EHealth && EHealth->IsDead) {
        dying_ = true;
        removeAgent(*this, Nav);
        removeReach(*this);
        set(Anim, A::CanAttack, false);
        set(Anim, A::CanJog, false);
        set(Anim, A::CanDie, true);
        SpawnCoin(*this, CoinPrefab, waypoint_rules::EnemyLv6.coinAfter);
        destroySelf(*this, waypoint_rules::EnemyLv6.destroyAfter);
    }
}

void EnemyLv6AI::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    HasAttacked = true;
    set(Anim, A::CanJog, false);
    set(Anim, A::CanAttack, true);
}

void EnemyLv6AI::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (EHealth && EHealth->IsDead)
        set(Anim, A::CanDie, true);
    else
        request(Anim, A::CanAttack, waypoint_rules::EnemyLv6.attackClear);
    if (inState(Anim, A::Attack)) soldierHitGuard(counter, pAttributes);
}

void EnemyLv6AI::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = false;
    set(Anim, A::CanAttack, false);
    // Jog is requested at once on leaving, and the chase in frame begins when that state plays.
    if (!(EHealth && EHealth->IsDead)) set(Anim, A::CanJog, true);
}

void EnemyLv6AI::describe(eng::TypeBuilder<EnemyLv6AI>& t) {
    t.listensTo({tags::Player});
    t.field("Anim", &EnemyLv6AI::Anim).field("Target", &EnemyLv6AI::Target);
    t.field("Triggered", &EnemyLv6AI::Triggered).field("HasAttacked", &EnemyLv6AI::HasAttacked);
    describeSoldierCounters(t);
    t.field("CoinPrefab", &EnemyLv6AI::CoinPrefab);
}

// ---- Enemy1AI --------------------------------------------------------------------------------

void Enemy1AI::start() {
    Nav = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    pAttributes.lookUp(Target.get(), gameObject());
    Triggered = false;
    HasAttacked = false;
}

// There is no early return for a dying soldier here: the body keeps running after death, so
// one-time actions have their own latches, removalScheduled_ and reachRemoved_. dead is read once
// so that the whole frame works from the same answer.
void Enemy1AI::frame() {
    const bool dead = EHealth && EHealth->IsDead;
    if (inState(Anim, A::Idle)) counter = 0;
    // Picks the target by provocation: her position after the first attack, the current waypoint
    // before it.
    destination(Nav, HasAttacked ? pAttributes.object() : slot(NavigationWayPoint, i));
    if (!dead && !Triggered) set(Anim, A::CanWalk, true);
    if (Triggered) set(Anim, A::CanWalk, false);
    if (inState(Anim, A::Walk) && HasAttacked) {
        resume(Nav);
        destination(Nav, pAttributes.object());
    }
    // The removal delay counts from the first frame seen in the Death state, not from the moment
    // health runs out, so the time needed to enter that animation is added to it.
    if (inState(Anim, A::Death)) {
        log().line("Started to Destroy");
        // Every such frame asks; the first request is the one that counts.
        if (!removalScheduled_) destroySelf(*this, waypoint_rules::Enemy1.destroyAfter);
        removalScheduled_ = true;
    }
    // Provocation comes from the attack animation, not from contact. If she enters and leaves
    // before it plays, HasAttacked stays down and he carries on with his waypoints.
    if (inState(Anim, A::Attack)) {
        HasAttacked = true;
        face(gameObject(), pAttributes.object());
        stop(Nav);
    }
    // The animator requests are repeated in each frame while he is dead, which overrules any
    // attack or walk request made by a trigger event in between. Only the removal of the reach is
    // latched.
    if (dead) {
        if (!reachRemoved_) removeReach(*this);
        reachRemoved_ = true;
        set(Anim, A::CanAttack, false);
        set(Anim, A::CanWalk, false);
        set(Anim, A::CanDie, true);
    }
}

void Enemy1AI::onEnter(eng::Collider& other) {
    if (isWaypoint(other)) {
        i = nextWaypoint(waypoint_rules::Enemy1, i, static_cast<int>(NavigationWayPoint.size()));
    } else if (isPlayer(other)) {
        Triggered = true;
        set(Anim, A::CanWalk, false);
        set(Anim, A::CanAttack, true);
    }
}

void Enemy1AI::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (EHealth && EHealth->IsDead)
        set(Anim, A::CanDie, true);
    else
        request(Anim, A::CanAttack, waypoint_rules::Enemy1.attackClear);
    if (inState(Anim, A::Attack)) soldierHitGuard(counter, pAttributes);
}

void Enemy1AI::onLeave(eng::Collider&) {
    // Any collider leaving counts, whatever its tag (a waypoint's too).
    Triggered = false;
    set(Anim, A::CanAttack, false);
    if (!(EHealth && EHealth->IsDead)) set(Anim, A::CanWalk, true);
}

void Enemy1AI::describe(eng::TypeBuilder<Enemy1AI>& t) {
    t.field("NavigationWayPoint", &Enemy1AI::NavigationWayPoint).field("Anim", &Enemy1AI::Anim);
    t.field("Target", &Enemy1AI::Target).field("i", &Enemy1AI::i).field("Triggered", &Enemy1AI::Triggered);
    t.field("HasAttacked", &Enemy1AI::HasAttacked);
    describeSoldierCounters(t);
}

} // namespace game
