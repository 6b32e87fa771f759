#pragma once
// The blocking bosses Guena, Asmodeous, Tani and Karvash: wait until the heroine first comes
// within reach (Asmodeous chases from the start), then chase her; within reach pick a random
// move every frame, an attack or (Guena, Karvash) a block. Their blocking flag follows the
// "Block" state. At most one hit between two visits of "Idle". The members' differences stand
// in the table below; Tani also changes place at fixed health values.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyKit.h"

namespace game {

enum class BlockerDeath { Full, NoAttack3, AgentOffNoAttack3, Cinematic };

struct BlockingBossRule {
    bool chasesFromStart;
    const char* chase; // the walk parameter of the chase
    float chaseSpeed;
    bool lowersChaseWhileWaiting; // sets the walk parameter false every frame until allowed
    int attackStates;             // "Attack1".."Attack3" or only the first two land the hit
    bool agentOffInAttack;        // the agent is off in attack states, on in every other
    bool blocks;                  // four moves with the block, else two attacks
    float resetAttack1, resetAttack2, resetAttack3, resetBlock;
    bool leaveUnblocksAndJogs; // leaving reach: "CanBlock" false and "CanJog" true
    bool leaveWalks;           // leaving reach: "CanWalk" true
    BlockerDeath death;
};

namespace blocker_rules {
inline constexpr float CoinAfter = 2.9f;
inline constexpr float DestroyAfter = 3.0f;
inline constexpr float ParticleFor = 0.5f;
//                                  start  chase     speed wait   hits agent  blocks  resets leave death
inline constexpr BlockingBossRule Guena{false, "CanJog", 3,    false, 3,     false, true,
                                        0.3f,  0.3f,     0.3f, 0.3f,  false, false, BlockerDeath::Full};
inline constexpr BlockingBossRule Asmodeous{
    true, "CanJog", 3, false, 2,     false, false,
    0.3f, 0.3f,     0, 0,     false, false, BlockerDeath::AgentOffNoAttack3};
inline constexpr BlockingBossRule Tani{false, "CanJog", 3, false, 2,    true,  false,
                                       0.75f, 0.67f,    0, 0,     true, false, BlockerDeath::NoAttack3};
inline constexpr BlockingBossRule Karvash{false, "CanWalk", 2,    true, 3,     true, true,
                                          0.1f,  0.1f,      0.1f, 0.1f, false, true, BlockerDeath::Cinematic};
} // namespace blocker_rules

/// The parameter a draw x in [0, 20] raises, and the wait before it is lowered again.
struct BlockerMove {
    const char* parameter;
    float reset;
};
BlockerMove blockerMove(const BlockingBossRule& rule, float x);

/// The shared steps; each member wires in its own fields under their own names.
class BlockingBoss : public EnemyBehaviour {
  public:
    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

  protected:
    struct Wiring {
        eng::Ref<eng::Animator>* anim;
        eng::Ref<eng::NavAgent>* nav;
        eng::Ref<eng::GameObject>* target;
        bool* chase;
        bool* triggered;
        HeroineLink* heroine;
        float* x;
        int* counter;
        bool* blocking;
        eng::Ref<EnemyHealth>* health;
    };
    BlockingBoss(const BlockingBossRule& rule, Wiring w) : rule_(rule), w_(w) {}
    /// Starts the coin drop (not Karvash).
    virtual void dropCoin() {}
    /// Runs every frame after the death step (Tani's phases).
    virtual void afterDeathStep() {}

  private:
    void Attacking();
    void deathSteps();
    const BlockingBossRule& rule_;
    Wiring w_;
    bool dying_ = false;
};

class GuenaAI : public BlockingBoss {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> targetPlayer;
    bool CanChasePlayer = false;
    bool Triggered = false;
    HeroineLink pAtt;
    float x = 0;
    int counter = 0;
    /// Read by the heroine's strikes: no damage while set.
    bool GuenaBlocking = false;
    eng::Ref<EnemyHealth> EHealth;
    eng::Prefab Coin100Prefab;

    GuenaAI()
        : BlockingBoss(blocker_rules::Guena, {&Anim, &navAgent, &targetPlayer, &CanChasePlayer, &Triggered,
                                              &pAtt, &x, &counter, &GuenaBlocking, &EHealth}) {}
    static void describe(eng::TypeBuilder<GuenaAI>& t);

  protected:
    void dropCoin() override;
};

class AsmodeousAI : public BlockingBoss {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> targetPlayer;
    bool CanChasePlayer = false;
    bool Triggered = false;
    HeroineLink pAtt;
    float x = 0;
    int counter = 0;
    bool AsmodeousBlocking = false;
    eng::Ref<EnemyHealth> EHealth;
    eng::Prefab Coin100Prefab;
    /// Coin drops completed; only the first creates its coin.
    int a = 0;

    AsmodeousAI()
        : BlockingBoss(blocker_rules::Asmodeous,
                       {&Anim, &navAgent, &targetPlayer, &CanChasePlayer, &Triggered, &pAtt, &x, &counter,
                        &AsmodeousBlocking, &EHealth}) {}
    static void describe(eng::TypeBuilder<AsmodeousAI>& t);

  protected:
    void dropCoin() override;
};

class TaniAI : public BlockingBoss {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> targetPlayer;
    bool CanChasePlayer = false;
    bool Triggered = false;
    HeroineLink pAtt;
    float x = 0;
    int counter = 0;
    bool TaniBlocking = false;
    eng::Ref<EnemyHealth> EHealth;
    eng::Prefab Coin100Prefab;
    eng::Ref<eng::GameObject> AsmodeousGP1, AsmodeousGP2, AsmodeousGP3, AsmodeousGP4;
    eng::Ref<eng::GameObject> particlesystem;
    eng::Ref<eng::GameObject> TaniPosition1, TaniPosition2;
    bool one = false, two = false, three = false, four = false;
    eng::Ref<eng::GameObject> NextLev;

    TaniAI()
        : BlockingBoss(blocker_rules::Tani, {&Anim, &navAgent, &targetPlayer, &CanChasePlayer, &Triggered,
                                             &pAtt, &x, &counter, &TaniBlocking, &EHealth}) {}
    void StopParticle();
    static void describe(eng::TypeBuilder<TaniAI>& t);

  protected:
    void dropCoin() override;
    void afterDeathStep() override;
};

class KarvashAI : public BlockingBoss {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> NavAgent;
    eng::Ref<eng::GameObject> TargetPlayer;
    bool Triggered = false;
    bool CanChase = false;
    HeroineLink pAtt;
    float x = 0;
    int counter = 0;
    /// Read by the heroine's strikes: no damage while set.
    bool KarvashBlocking = false;
    eng::Ref<EnemyHealth> EHealth;

    KarvashAI()
        : BlockingBoss(blocker_rules::Karvash, {&Anim, &NavAgent, &TargetPlayer, &CanChase, &Triggered, &pAtt,
                                                &x, &counter, &KarvashBlocking, &EHealth}) {}
    static void describe(eng::TypeBuilder<KarvashAI>& t);
};

} // namespace game
