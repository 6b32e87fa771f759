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

inline constexpr BlockingBossRule Guena{.chasesFromStart = false,
                                        .chase = "CanJog",
                                        .chaseSpeed = 3,
                                        .lowersChaseWhileWaiting = false,
                                        .attackStates = 3,
                                        .agentOffInAttack = false,
                                        .blocks = true,
                                        .resetAttack1 = 0.3f,
                                        .resetAttack2 = 0.3f,
                                        .resetAttack3 = 0.3f,
                                        .resetBlock = 0.3f,
                                        .leaveUnblocksAndJogs = false,
                                        .leaveWalks = false,
                                        .death = BlockerDeath::Full};
inline constexpr BlockingBossRule Asmodeous{.chasesFromStart = true,
                                            .chase = "CanJog",
                                            .chaseSpeed = 3,
                                            .lowersChaseWhileWaiting = false,
                                            .attackStates = 2,
                                            .agentOffInAttack = false,
                                            .blocks = false,
                                            .resetAttack1 = 0.3f,
                                            .resetAttack2 = 0.3f,
                                            .resetAttack3 = 0,
                                            .resetBlock = 0,
                                            .leaveUnblocksAndJogs = false,
                                            .leaveWalks = false,
                                            .death = BlockerDeath::AgentOffNoAttack3};
inline constexpr BlockingBossRule Tani{.chasesFromStart = false,
                                       .chase = "CanJog",
                                       .chaseSpeed = 3,
                                       .lowersChaseWhileWaiting = false,
                                       .attackStates = 2,
                                       .agentOffInAttack = true,
                                       .blocks = false,
                                       .resetAttack1 = 0.75f,
                                       .resetAttack2 = 0.67f,
                                       .resetAttack3 = 0,
                                       .resetBlock = 0,
                                       .leaveUnblocksAndJogs = true,
                                       .leaveWalks = false,
                                       .death = BlockerDeath::NoAttack3};
inline constexpr BlockingBossRule Karvash{.chasesFromStart = false,
                                          .chase = "CanWalk",
                                          .chaseSpeed = 2,
                                          .lowersChaseWhileWaiting = true,
                                          .attackStates = 3,
                                          .agentOffInAttack = true,
                                          .blocks = true,
                                          .resetAttack1 = 0.1f,
                                          .resetAttack2 = 0.1f,
                                          .resetAttack3 = 0.1f,
                                          .resetBlock = 0.1f,
                                          .leaveUnblocksAndJogs = false,
                                          .leaveWalks = true,
                                          .death = BlockerDeath::Cinematic};
} // namespace blocker_rules

/// The parameter a draw x in [0, 20] raises, and the wait before it is lowered again.
struct BlockerMove {
    const char* parameter;
    float reset;
};
BlockerMove blockerMove(const BlockingBossRule& rule, float x);

/// The shared fields and steps, under `GuenaAI`'s names; each member's describe gives them the
/// names its scene data uses (`KarvashAI` spells the agent, the target and the chase flag
/// `NavAgent`, `TargetPlayer` and `CanChase`) and keeps its own blocking flag.
class BlockingBoss : public EnemyBehaviour {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> navAgent;
    eng::Ref<eng::GameObject> targetPlayer;
    bool CanChasePlayer = false;
    bool Triggered = false;
    HeroineLink pAtt;
    float x = 0;
    int counter = 0;
    eng::Ref<EnemyHealth> EHealth;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

  protected:
    explicit BlockingBoss(const BlockingBossRule& rule) : rule_(rule) {}
    /// Sets the member's own blocking flag (`GuenaBlocking`, ...).
    virtual void setBlocking(bool on) = 0;
    /// Starts the coin drop (not Karvash).
    virtual void dropCoin() {}
    /// Runs every frame after the death step (Tani's phases).
    virtual void afterDeathStep() {}

  private:
    void Attacking();
    void deathSteps();
    const BlockingBossRule& rule_;
    bool dying_ = false;
};

class GuenaAI : public BlockingBoss {
  public:
    /// Read by the heroine's strikes: no damage while set.
    bool GuenaBlocking = false;
    eng::Prefab Coin100Prefab;

    GuenaAI() : BlockingBoss(blocker_rules::Guena) {}
    static void describe(eng::TypeBuilder<GuenaAI>& t);

  protected:
    void setBlocking(bool on) override { GuenaBlocking = on; }
    void dropCoin() override;
};

class AsmodeousAI : public BlockingBoss {
  public:
    bool AsmodeousBlocking = false;
    eng::Prefab Coin100Prefab;
    /// Coin drops completed; only the first creates its coin.
    int a = 0;

    AsmodeousAI() : BlockingBoss(blocker_rules::Asmodeous) {}
    static void describe(eng::TypeBuilder<AsmodeousAI>& t);

  protected:
    void setBlocking(bool on) override { AsmodeousBlocking = on; }
    void dropCoin() override;
};

class TaniAI : public BlockingBoss {
  public:
    bool TaniBlocking = false;
    eng::Prefab Coin100Prefab;
    eng::Ref<eng::GameObject> AsmodeousGP1, AsmodeousGP2, AsmodeousGP3, AsmodeousGP4;
    eng::Ref<eng::GameObject> particlesystem;
    eng::Ref<eng::GameObject> TaniPosition1, TaniPosition2;
    bool one = false, two = false, three = false, four = false;
    eng::Ref<eng::GameObject> NextLev;

    TaniAI() : BlockingBoss(blocker_rules::Tani) {}
    void StopParticle();
    static void describe(eng::TypeBuilder<TaniAI>& t);

  protected:
    void setBlocking(bool on) override { TaniBlocking = on; }
    void dropCoin() override;
    void afterDeathStep() override;
};

class KarvashAI : public BlockingBoss {
  public:
    /// Read by the heroine's strikes: no damage while set.
    bool KarvashBlocking = false;

    KarvashAI() : BlockingBoss(blocker_rules::Karvash) {}
    static void describe(eng::TypeBuilder<KarvashAI>& t);

  protected:
    void setBlocking(bool on) override { KarvashBlocking = on; }
};

} // namespace game
