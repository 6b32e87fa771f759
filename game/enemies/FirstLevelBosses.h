#pragma once
// Level 1's bosses, Bilu and Flin: chase, attack with random moves while the heroine is within
// reach, show their bar only then, and on death drop a coin and open a closing dialogue that
// hides the heroine's controls; 1 s after it ends the boss is gone. Bilu is woken by
// BiluActivator.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"
#include "game/vocabulary/PauseSignal.h"

namespace game {

namespace first_boss_rules {
inline constexpr float BiluAttackClear = 0.1f;
inline constexpr float FlinAttackClear = 1.0f;
inline constexpr float DestroyAfterDialogue = 1.0f;
} // namespace first_boss_rules

/// Bilu's move for a roll r in [0, 10]: "CanAttack1" below 5, else "CanAttack2".
const char* biluMove(float r);
/// Flin's: "CanAttack1" below 3, "CanAttack2" below 7, else "CanHairAttack".
const char* flinMove(float r);

class BiluAIScript : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> Target;
    bool Triggered = false;
    bool CanNavigate = false;
    float AttackIndex = 0;
    eng::Ref<eng::GameObject> FlowChart4;
    eng::Ref<eng::GameObject> BiluHealthBar;
    eng::Prefab CoinPrefab;
    eng::Ref<BiluHealthScript> BHealth;
    HeroineLink pAttributes;
    eng::Ref<eng::GameObject> PlayerController;
    int counter = 0;
    int x = 0;
    eng::Ref<PauseSignal> BScript;
    eng::Ref<eng::GameObject> ButtonScript;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<BiluAIScript>& t);

  private:
    bool removalScheduled_ = false;
};

class FlinAIScript : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> Target;
    bool Triggered = false;
    bool CanNavigate = false;
    float AttackIndex = 0;
    eng::Ref<eng::GameObject> FlowChart3;
    eng::Ref<eng::GameObject> FlinHealthBar;
    eng::Prefab CoinPrefab;
    eng::Ref<FlinHealthScript> FHealth;
    HeroineLink pAttributes;
    eng::Ref<eng::GameObject> PlayerController;
    int counter = 0;
    int x = 0;
    eng::Ref<PauseSignal> BScript;
    eng::Ref<eng::GameObject> ButtonScripts;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<FlinAIScript>& t);

  private:
    bool removalScheduled_ = false;
};

/// Wakes Bilu when the heroine enters its volume.
class BiluActivator : public EnemyBehaviour {
  public:
    eng::Ref<BiluAIScript> bAIScript;
    eng::Ref<eng::GameObject> Bilu;

    void start() override;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<BiluActivator>& t);
};

} // namespace game
