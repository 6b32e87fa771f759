#include "game/enemies/BlockingBosses.h"

#include "engine/core/Random.h"
#include "game/enemies/CoinDrop.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

using namespace kit;
namespace A = anim;

// Splits the draw into equal shares: quarters of 5 for a boss that blocks, halves of 10 for one
// that does not. A draw of 12 gives CanAttack3 to Guena but CanAttack2 to Tani; 17 makes Guena
// block. A draw on a boundary belongs to the upper share, so exactly 5 is already CanAttack2 for a
// blocker.
BlockerMove blockerMove(const BlockingBossRule& rule, float x) {
    if (rule.blocks) {
        if (x < 5) return {A::CanAttack1, rule.resetAttack1};
        if (x < 10) return {A::CanAttack2, rule.resetAttack2};
        if (x < 15) return {A::CanAttack3, rule.resetAttack3};
        return {A::CanBlock, rule.resetBlock};
    }
    if (x < 10) return {A::CanAttack1, rule.resetAttack1};
    return {A::CanAttack2, rule.resetAttack2};
}

void BlockingBoss::start() {
    Anim = gameObject().getComponent<eng::Animator>();
    navAgent = gameObject().getComponent<eng::NavAgent>();
    EHealth = gameObject().getComponent<EnemyHealth>();
    pAtt.lookUp(targetPlayer.get(), gameObject());
    CanChasePlayer = rule_.chasesFromStart;
    Triggered = false;
}

void BlockingBoss::frame() {
    const eng::Ref<eng::Animator>& anim = Anim;
    const eng::Ref<eng::NavAgent>& nav = navAgent;
    eng::GameObject* heroine = pAtt.object();
    const bool dead = EHealth && EHealth->IsDead;

    // Must come before the hit test below: passing through Idle is what re-arms passOnce for the
    // next attack.
    if (inState(anim, A::Idle)) counter = 0;
    // Stands outside the death test, so the flag keeps following the animator after death and
    // drops when the Block state ends.
    setBlocking(inState(anim, A::Block));
    // Karvash keeps these steps until the level disables him (at the latest the next frame).
    if (!dead || rule_.death == BlockerDeath::Cinematic) {
        const bool attacking = rule_.attackStates == 3
                                   ? inAnyState(anim, {A::Attack1, A::Attack2, A::Attack3})
                                   : inAnyState(anim, {A::Attack1, A::Attack2});
        // The branches below run later and have the last word: chasing switches the agent on,
        // Triggered switches it off. This setting stands only while the boss is doing neither.
        if (rule_.agentOffInAttack) enable(nav, !attacking);
        if (attacking) {
            face(gameObject(), heroine);
            if (passOnce(counter)) pAtt.TakeDamageFromSoldier();
        }
        // CanChasePlayer stays true once the heroine has been in reach, so when she leaves and
        // Triggered falls, the chase resumes by itself.
        if (CanChasePlayer && !Triggered) {
            enable(nav, true);
            set(anim, rule_.chase, true);
            destination(nav, heroine);
            speed(nav, rule_.chaseSpeed);
        }
        if (!CanChasePlayer && rule_.lowersChaseWhileWaiting) set(anim, rule_.chase, false);
        if (Triggered) {
            enable(nav, false);
            set(anim, rule_.chase, false);
            Attacking();
        }
    }
    if (dead) deathSteps();
    // Runs for living and dead bosses alike, so an override has to test the health itself.
    afterDeathStep();
}

// Called every frame while the heroine is in reach, so several parameters can be raised at once,
// each waiting for its own reset.
void BlockingBoss::Attacking() {
    x = random().range(0.0f, 20.0f);
    BlockerMove m = blockerMove(rule_, x);
    request(Anim, m.parameter, m.reset);
}

void BlockingBoss::deathSteps() {
    const eng::Ref<eng::Animator>& anim = Anim;
    if (rule_.death == BlockerDeath::Cinematic) {
        // Every frame while dead: the final cinematic takes over.
        shared::GMLevel8::PlayCinematic2 = true;
        CanChasePlayer = false;
        return;
    }
    if (dying_) return;
    dying_ = true;
    if (rule_.death == BlockerDeath::AgentOffNoAttack3) enable(navAgent, false);
    set(anim, A::CanJog, false);
    set(anim, A::CanAttack1, false);
    set(anim, A::CanAttack2, false);
    if (rule_.death == BlockerDeath::Full) set(anim, A::CanAttack3, false);
    set(anim, A::CanBlock, false);
    set(anim, A::CanDie, true);
    dropCoin();
    destroySelf(*this, blocker_rules::DestroyAfter);
}

void BlockingBoss::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    CanChasePlayer = true;
    Triggered = true;
}

void BlockingBoss::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = false;
    // A fallen boss makes no more chase requests: its agent stays as its death left it.
    if (!dying_) enable(navAgent, true);
    if (rule_.leaveUnblocksAndJogs) {
        set(Anim, A::CanBlock, false);
        set(Anim, A::CanJog, true);
    }
    if (rule_.leaveWalks) set(Anim, A::CanWalk, true);
}

namespace {
// Leaves out the target and the chase flag because Karvash's scene data spells them differently;
// each describe adds those itself.
template <class T> void describeShared(eng::TypeBuilder<T>& t) {
    t.field("Triggered", &T::Triggered).field("x", &T::x).field("counter", &T::counter);
}
} // namespace

// ---- Guena -------------------------------------------------------------------------------------

void GuenaAI::dropCoin() {
    SpawnCoin(*this, Coin100Prefab, blocker_rules::CoinAfter);
}
void GuenaAI::describe(eng::TypeBuilder<GuenaAI>& t) {
    t.field("targetPlayer", &GuenaAI::targetPlayer).field("CanChasePlayer", &GuenaAI::CanChasePlayer);
    describeShared(t);
    t.field("GuenaBlocking", &GuenaAI::GuenaBlocking).field("Coin100Prefab", &GuenaAI::Coin100Prefab);
}

// ---- Asmodeous ----------------------------------------------------------------------------------

void AsmodeousAI::dropCoin() {
    after(blocker_rules::CoinAfter, [this] {
        if (a++ == 0) createAt(*this, Coin100Prefab, gameObject().position());
    });
}
void AsmodeousAI::describe(eng::TypeBuilder<AsmodeousAI>& t) {
    t.field("targetPlayer", &AsmodeousAI::targetPlayer).field("CanChasePlayer", &AsmodeousAI::CanChasePlayer);
    describeShared(t);
    t.field("AsmodeousBlocking", &AsmodeousAI::AsmodeousBlocking)
        .field("Coin100Prefab", &AsmodeousAI::Coin100Prefab);
    t.field("a", &AsmodeousAI::a);
}

// ---- Tani ----------------------------------------------------------------------------------------

void TaniAI::dropCoin() {
    SpawnCoin(*this, Coin100Prefab, blocker_rules::CoinAfter);
}

void TaniAI::StopParticle() {
    if (eng::GameObject* p = particlesystem.get()) p->setActive(false);
}

void TaniAI::afterDeathStep() {
    struct Phase {
        float health;
        bool* done;
        eng::Ref<eng::GameObject>* shown;
        eng::Ref<eng::GameObject>* place;
    };
    const Phase phases[] = {{1200, &one, &AsmodeousGP1, &TaniPosition1},
                            {1000, &two, &AsmodeousGP2, &TaniPosition2},
                            {800, &three, &AsmodeousGP3, &TaniPosition1},
                            {500, &four, &AsmodeousGP4, &TaniPosition2}};
    const float health = EHealth ? EHealth->Health : 0;
    for (const Phase& p : phases) {
        // Exact values: a power strike that steps over one skips that phase for good.
        if (!EHealth || health != p.health || *p.done) continue;
        if (eng::GameObject* g = p.shown->get()) g->setActive(true);
        if (eng::GameObject* fx = particlesystem.get()) fx->setActive(true);
        if (eng::GameObject* to = p.place->get()) {
            // The agent goes on from the new place.
            if (eng::NavAgent* nav = navAgent.get())
                nav->warp(to->position());
            else
                gameObject().setPosition(to->position());
        }
        *p.done = true;
        after(blocker_rules::ParticleFor, [this] { StopParticle(); });
    }
    if (EHealth && health <= 0)
        if (eng::GameObject* next = NextLev.get()) next->setActive(true);
}

void TaniAI::describe(eng::TypeBuilder<TaniAI>& t) {
    t.field("targetPlayer", &TaniAI::targetPlayer).field("CanChasePlayer", &TaniAI::CanChasePlayer);
    describeShared(t);
    t.field("TaniBlocking", &TaniAI::TaniBlocking).field("Coin100Prefab", &TaniAI::Coin100Prefab);
    t.field("AsmodeousGP1", &TaniAI::AsmodeousGP1).field("AsmodeousGP2", &TaniAI::AsmodeousGP2);
    t.field("AsmodeousGP3", &TaniAI::AsmodeousGP3).field("AsmodeousGP4", &TaniAI::AsmodeousGP4);
    t.field("particlesystem", &TaniAI::particlesystem);
    t.field("TaniPosition1", &TaniAI::TaniPosition1).field("TaniPosition2", &TaniAI::TaniPosition2);
    t.field("one", &TaniAI::one)
        .field("two", &TaniAI::two)
        .field("three", &TaniAI::three)
        .field("four", &TaniAI::four);
    t.field("NextLev", &TaniAI::NextLev);
}

// ---- Karvash ----------------------------------------------------------------------------------------

void KarvashAI::describe(eng::TypeBuilder<KarvashAI>& t) {
    t.field("TargetPlayer", &KarvashAI::targetPlayer);
    describeShared(t);
    t.field("CanChase", &KarvashAI::CanChasePlayer).field("KarvashBlocking", &KarvashAI::KarvashBlocking);
}

} // namespace game
