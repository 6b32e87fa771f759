#pragma once
// The chasing two-attack bosses Dazbog, Vulkan, Reina and Zahak: when allowed, run at the
// heroine; while she is within reach, stand and roll one of two attacks in every physics step;
// one hit per attack animation; on death hand over to what comes next. One behaviour with the
// members' differences in the table below.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"

namespace game {

struct ChasingBossRule {
    bool inPhysicsStep;      // runs its steps each physics step instead of each frame
    bool clearsChaseAtStart; // CanChase <- false when it starts
    bool agentOffBeyond2;    // step 1: beyond 2 units the agent is off in attack states, else on
    const char* chase;       // the chase parameter (steps 2 and 3)
    float chaseSpeed;
    const char* reachLowers; // step 4 while Triggered: this parameter false ...
    const char* reachRaises; // ... and this one true
    bool reachStops;         // ... and the agent stopped
    bool reachClears;        // ... and a clear of reachRaises started
    bool facesOnAttack;      // step 6 turns to the heroine first
    bool clearsAfterAttack;  // step 6 then starts both clears
    bool bossHit;            // TakeDamageFromBoss, else TakeDamageFromSoldier
    const char* leaveRaises; // leaving the boss's reach
};

namespace chaser_rules {
inline constexpr float AttackClear = 0.1f;
inline constexpr float AgentDistance = 2.0f;
inline constexpr float DazbogDestroyAfter = 2.0f;
inline constexpr float CoinAfter = 2.9f;
inline constexpr float DestroyAfter = 3.0f;
inline constexpr float ZahakEffectAfter = 2.2f;
inline constexpr int DazbogNextScene = 13;
inline constexpr int DazbogLevel = 3;

inline constexpr ChasingBossRule Dazbog{.inPhysicsStep = false,
                                        .clearsChaseAtStart = false,
                                        .agentOffBeyond2 = true,
                                        .chase = "CanJog",
                                        .chaseSpeed = 2,
                                        .reachLowers = "CanRun",
                                        .reachRaises = "CanAttack1",
                                        .reachStops = true,
                                        .reachClears = false,
                                        .facesOnAttack = false,
                                        .clearsAfterAttack = true,
                                        .bossHit = true,
                                        .leaveRaises = "CanRun"};
inline constexpr ChasingBossRule Vulkan{.inPhysicsStep = true,
                                        .clearsChaseAtStart = true,
                                        .agentOffBeyond2 = false,
                                        .chase = "CanRun",
                                        .chaseSpeed = 3,
                                        .reachLowers = "CanRun",
                                        .reachRaises = "CanAttack2",
                                        .reachStops = false,
                                        .reachClears = false,
                                        .facesOnAttack = true,
                                        .clearsAfterAttack = false,
                                        .bossHit = false,
                                        .leaveRaises = "CanRun"};
inline constexpr ChasingBossRule Reina{.inPhysicsStep = false,
                                       .clearsChaseAtStart = true,
                                       .agentOffBeyond2 = true,
                                       .chase = "CanJog",
                                       .chaseSpeed = 3,
                                       .reachLowers = "CanJog",
                                       .reachRaises = "CanAttack2",
                                       .reachStops = false,
                                       .reachClears = true,
                                       .facesOnAttack = false,
                                       .clearsAfterAttack = false,
                                       .bossHit = false,
                                       .leaveRaises = "CanJog"};
inline constexpr ChasingBossRule Zahak{.inPhysicsStep = false,
                                       .clearsChaseAtStart = false,
                                       .agentOffBeyond2 = true,
                                       .chase = "CanWalk",
                                       .chaseSpeed = 2,
                                       .reachLowers = "CanWalk",
                                       .reachRaises = "CanAttack1",
                                       .reachStops = true,
                                       .reachClears = false,
                                       .facesOnAttack = false,
                                       .clearsAfterAttack = true,
                                       .bossHit = true,
                                       .leaveRaises = "CanWalk"};
} // namespace chaser_rules

/// The attack a roll x (an integer 0..9) asks for: "CanAttack1" below 5, else "CanAttack2".
const char* chaserMove(int x);

/// What the four share; each member adds its own health field and death.
class ChasingBoss : public EnemyBehaviour {
  public:
    eng::Ref<eng::GameObject> PlayerTarget;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> NavAgent;
    bool CanChase = false;
    bool Triggered = false;
    int x = 0;
    int counter = 0;
    HeroineLink pAttributes;

    explicit ChasingBoss(const ChasingBossRule& rule) : rule_(rule) {}
    void start() override;
    void frame() override;
    void physicsStep() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

  protected:
    template <class T> static void describeShared(eng::TypeBuilder<T>& t) {
        t.field("PlayerTarget", &T::PlayerTarget).field("CanChase", &T::CanChase);
        t.field("Triggered", &T::Triggered).field("x", &T::x).field("counter", &T::counter);
    }
    virtual void lookUpHealth() = 0;
    virtual bool healthIsDead() const = 0;
    /// The hit itself has landed (Zahak starts his effect here).
    virtual void landed() {}
    /// Runs in every step in which the health reports dead.
    virtual void dead() = 0;

  private:
    void steps();
    const ChasingBossRule& rule_;
};

class DazbogAI : public ChasingBoss {
  public:
    eng::Ref<EnemyHealth> DHscript;
    DazbogAI() : ChasingBoss(chaser_rules::Dazbog) {}
    static void describe(eng::TypeBuilder<DazbogAI>& t) { describeShared(t); }

  protected:
    void lookUpHealth() override;
    bool healthIsDead() const override { return DHscript && DHscript->IsDead; }
    void dead() override;

  private:
    bool dying_ = false;
};

class VulkanAI : public ChasingBoss {
  public:
    eng::Ref<VulkanHealthScript> VHscript;
    eng::Prefab Coin50prefab;
    VulkanAI() : ChasingBoss(chaser_rules::Vulkan) {}
    static void describe(eng::TypeBuilder<VulkanAI>& t) {
        describeShared(t);
        t.field("Coin50prefab", &VulkanAI::Coin50prefab);
    }

  protected:
    void lookUpHealth() override;
    bool healthIsDead() const override { return VHscript && VHscript->IsDead; }
    void dead() override;

  private:
    bool dying_ = false;
};

class ReinaAI : public ChasingBoss {
  public:
    eng::Ref<EnemyHealth> RHscript;
    eng::Prefab Coin50prefab;
    ReinaAI() : ChasingBoss(chaser_rules::Reina) {}
    static void describe(eng::TypeBuilder<ReinaAI>& t) {
        describeShared(t);
        t.field("Coin50prefab", &ReinaAI::Coin50prefab);
    }

  protected:
    void lookUpHealth() override;
    bool healthIsDead() const override { return RHscript && RHscript->IsDead; }
    void dead() override;

  private:
    bool dying_ = false;
};

class ZahakAI : public ChasingBoss {
  public:
    /// The closing cinematic on Zahak's own object, found by its name: it is only enabled here.
    eng::Ref<eng::Behaviour> Zak5CineMatic;
    eng::Ref<eng::GameObject> ZakCam2;
    int y = 0;
    eng::Ref<eng::GameObject> HealthObject;
    eng::Ref<EnemyHealth> DHscript;
    eng::Prefab Particle1Prefab;
    eng::Prefab Particle2Prefab;
    bool CanAttack = true;

    ZahakAI() : ChasingBoss(chaser_rules::Zahak) {}
    static void describe(eng::TypeBuilder<ZahakAI>& t) {
        t.field("ZakCam2", &ZahakAI::ZakCam2);
        describeShared(t);
        t.field("y", &ZahakAI::y).field("HealthObject", &ZahakAI::HealthObject);
        t.field("Particle1Prefab", &ZahakAI::Particle1Prefab)
            .field("Particle2Prefab", &ZahakAI::Particle2Prefab);
        t.field("CanAttack", &ZahakAI::CanAttack);
    }

  protected:
    void lookUpHealth() override;
    bool healthIsDead() const override { return DHscript && DHscript->IsDead; }
    void landed() override;
    void dead() override;
};

/// Lets Vulkan chase only while the heroine is inside this area.
class VulkanActivator : public EnemyBehaviour {
  public:
    eng::Ref<VulkanAI> vai;
    eng::Ref<eng::GameObject> Vulkan;

    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<VulkanActivator>& t) {
        t.field("vai", &VulkanActivator::vai).field("Vulkan", &VulkanActivator::Vulkan);
    }
};

} // namespace game
