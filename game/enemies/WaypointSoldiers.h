#pragma once
// The waypoint soldiers: walk a loop of waypoints, chase the heroine once engaged, request an
// attack while she is inside the soldier's reach, land one soldier-strength hit per attack
// animation, and die when their health reports dead. The members' differences stand in one
// table below; each member keeps its own step order.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"

namespace game {

/// One member's numbers. A negative time means the member has no such step.
struct WaypointSoldierRule {
    /// The index wraps to 0 after this one; -1: after the last slot of the waypoint list.
    int lastWaypoint;
    /// Chase speed while in the chase state; 0 leaves the agent's own speed.
    float chaseSpeed;
    /// The attack request is cleared after this long.
    float attackClear;
    /// The coin drop's wait from death.
    float coinAfter;
    /// Removal from death (or, for Enemy1AI, from the first frame in "Death").
    float destroyAfter;
};

namespace waypoint_rules {
//                                         wrap  chase  clear  coin   removal
inline constexpr WaypointSoldierRule Enemy2{-1, 3, 1.0f, 2.9f, 3.0f};
inline constexpr WaypointSoldierRule GoodSoldier{5, 3, 0.2f, 2.9f, 3.0f};
inline constexpr WaypointSoldierRule EnemyLv6{-1, 3, 1.0f, 0.3f, 0.5f}; // no waypoints
inline constexpr WaypointSoldierRule Enemy1{5, 0, 1.0f, -1, 3.0f};      // no coin
} // namespace waypoint_rules

/// The waypoint index after `i` when the soldier reaches a waypoint, for a list of `count`.
int nextWaypoint(const WaypointSoldierRule& rule, int i, int count);

/// The hit guard of the family: counts the steps in an attack state with the heroine inside;
/// only the first lands, and only when she is not blocking (a blocked swing is spent).
void soldierHitGuard(int& counter, const HeroineLink& heroine);

class Enemy2AI : public EnemyBehaviour {
  public:
    eng::Ref<eng::NavAgent> Nav;
    std::vector<eng::Ref<eng::GameObject>> NavigationWayPoint = std::vector<eng::Ref<eng::GameObject>>(6);
    eng::Ref<EnemyHealth> EHealth;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> Target;
    int i = 0;
    bool Triggered = false;
    HeroineLink pAttributes;
    bool HasAttacked = false;
    int counter = 0;
    eng::Prefab CoinPrefab;
    bool CanNav = true;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Enemy2AI>& t);

    /// The animation names its frame uses, by their places in `Anim`'s machine.
    enum FrameAnim : size_t { IdleState, JogState, AttackState, WalkParameter, JogParameter, FrameAnimCount };

  private:
    void deathSteps();
    bool dying_ = false;
    kit::AnimPlaces<FrameAnimCount> frameAnim_;
};

class Good_SoldierAI : public EnemyBehaviour {
  public:
    eng::Ref<eng::NavAgent> navAgent;
    std::vector<eng::Ref<eng::GameObject>> navigationWayPoint = std::vector<eng::Ref<eng::GameObject>>(6);
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::GameObject> targetPlayer;
    int i = 0;
    int counter = 0;
    eng::Ref<EnemyHealth> EHealth;
    HeroineLink pAttrubutes;
    bool triggered = false;
    bool ifAttcked = false;
    bool enemyCanDie = false;
    eng::Prefab CoinPrefab;

    void EnemyPatrolling();
    void EnemyAttacking();
    void EnemyFollowPlayer();
    void CheckIfPlayerDied();

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Good_SoldierAI>& t);

  private:
    bool dying_ = false;
};

class EnemyLv6AI : public EnemyBehaviour {
  public:
    eng::Ref<eng::NavAgent> Nav;
    eng::Ref<EnemyHealth> EHealth;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> Target;
    bool Triggered = false;
    HeroineLink pAttributes;
    bool HasAttacked = false;
    int counter = 0;
    eng::Prefab CoinPrefab;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<EnemyLv6AI>& t);

  private:
    bool dying_ = false;
};

class Enemy1AI : public EnemyBehaviour {
  public:
    eng::Ref<eng::NavAgent> Nav;
    std::vector<eng::Ref<eng::GameObject>> NavigationWayPoint = std::vector<eng::Ref<eng::GameObject>>(6);
    eng::Ref<EnemyHealth> EHealth;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> Target;
    int i = 0;
    bool Triggered = false;
    HeroineLink pAttributes;
    bool HasAttacked = false;
    int counter = 0;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Enemy1AI>& t);

  private:
    bool reachRemoved_ = false;
    bool removalScheduled_ = false;
};

} // namespace game
