#pragma once
// The squad soldiers of levels 2 and 3: engaged and disengaged as a group by level areas,
// chasing the heroine, rolling one of two attacks in every physics step while she is within
// reach, one soldier-strength hit per attack animation.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"

namespace game {

namespace squad_rules {
inline constexpr float PatrolSpeed = 1;
inline constexpr float EngagedSpeed = 2; // overwritten by ChaseSpeed in the same step
inline constexpr float ChaseSpeed = 2.5f;
inline constexpr float AttackClear = 0.1f;
inline constexpr float CoinAfter = 2.95f;
inline constexpr float DestroyAfter = 3.0f;
inline constexpr int LastPatrolPoint = 5;
} // namespace squad_rules

/// The attack a roll b (an integer 0..9) asks for: "CanAttack1" below 5, else "CanAttack2".
const char* squadMove(int b);

class SoldierAI : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::NavAgent> navAgent;
    std::vector<eng::Ref<eng::GameObject>> PatrolPoint = std::vector<eng::Ref<eng::GameObject>>(6);
    eng::Ref<eng::GameObject> Playertarget;
    eng::Ref<EnemyHealth> EHealth;
    eng::Prefab CoinPrefab;
    HeroineLink pAttributes;
    bool KatiyaEncountred = false;
    bool Triggered = false;
    int a = 0;
    int b = 0;
    int counter = 0;
    bool CanNavigate = false;

    void start() override;
    void physicsStep() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<SoldierAI>& t);

  private:
    void patrol();
    bool dying_ = false;
};

class Dazbog_Soldiers : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> Playertarget;
    eng::Ref<EnemyHealth> EHealth;
    eng::Prefab CoinPrefab;
    HeroineLink pAttributes;
    bool AttackRodaz = false;
    bool Triggered = false;
    int b = 0;
    int counter = 0;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Dazbog_Soldiers>& t);

  private:
    bool dying_ = false;
};

} // namespace game
