#include "game/enemies/ChasingBosses.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/enemies/CoinDrop.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Progress.h"

namespace game {

using namespace kit;
namespace A = anim;

const char* chaserMove(int x) {
    return x < 5 ? A::CanAttack1 : A::CanAttack2;
}

void ChasingBoss::start() {
    pAttributes.lookUp(PlayerTarget.get(), gameObject());
    lookUpHealth();
    Anim = gameObject().getComponent<eng::Animator>();
    NavAgent = gameObject().getComponent<eng::NavAgent>();
    Triggered = false;
    if (rule_.clearsChaseAtStart) CanChase = false;
}

// Exactly one of this and physicsStep does the work, depending on the rule, so the steps never run
// from both.
void ChasingBoss::frame() {
    if (!rule_.inPhysicsStep) steps();
}
void ChasingBoss::physicsStep() {
    if (rule_.inPhysicsStep) steps();
}

void ChasingBoss::steps() {
    eng::GameObject* heroine = pAttributes.object();
    const bool attacking = inAnyState(Anim, {A::Attack1, A::Attack2});
    if (rule_.agentOffBeyond2 && heroine &&
        (heroine->position() - gameObject().position()).length() > chaser_rules::AgentDistance)
        enable(NavAgent, !attacking); // at 2 or less the agent keeps its state
    if (!CanChase) {
        set(Anim, rule_.chase, false);
        stop(NavAgent);
    }
    if (CanChase && !Triggered) {
        set(Anim, rule_.chase, true);
        resume(NavAgent);
        destination(NavAgent, heroine);
        speed(NavAgent, rule_.chaseSpeed);
    }
    if (Triggered) {
        set(Anim, rule_.reachLowers, false);
        if (rule_.reachClears)
            request(Anim, rule_.reachRaises, chaser_rules::AttackClear);
        else
            set(Anim, rule_.reachRaises, true);
        if (rule_.reachStops) stop(NavAgent);
    }
    if (inState(Anim, A::Idle)) counter = 0;
    if (inAnyState(Anim, {A::Attack1, A::Attack2})) {
        if (rule_.facesOnAttack) face(gameObject(), heroine);
        // Dealt wherever the heroine then is: the boss does not test its reach here.
        if (passOnce(counter)) {
            if (rule_.bossHit)
                pAttributes.TakeDamageFromBoss();
            else
                pAttributes.TakeDamageFromSoldier();
            landed();
        }
        if (rule_.clearsAfterAttack) {
            clearAfter(Anim, A::CanAttack1, chaser_rules::AttackClear);
            clearAfter(Anim, A::CanAttack2, chaser_rules::AttackClear);
        }
    }
    if (healthIsDead()) dead();
}

void ChasingBoss::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    stop(NavAgent);
    set(Anim, rule_.chase, false);
    request(Anim, A::CanAttack2, chaser_rules::AttackClear);
}

void ChasingBoss::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    x = random().range(0, 10);
    request(Anim, chaserMove(x), chaser_rules::AttackClear);
}

void ChasingBoss::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    // If CanChase is false, the next run of the steps stops the agent again.
    resume(NavAgent);
    Triggered = false;
    set(Anim, rule_.leaveRaises, true);
}

// ---- Dazbog ----------------------------------------------------------------------------------

void DazbogAI::lookUpHealth() {
    DHscript = gameObject().getComponent<EnemyHealth>();
}

void DazbogAI::dead() {
    if (dying_) return;
    dying_ = true;
    set(Anim, A::CanJog, false);
    set(Anim, A::CanAttack2, false);
    set(Anim, A::CanAttack1, false);
    set(Anim, A::CanDie, true);
    stop(NavAgent);
    destroySelf(*this, chaser_rules::DazbogDestroyAfter);
    // The level's exit is never reached when Dazbog falls: record level 3 before leaving it.
    recordLevelFinished(world(), chaser_rules::DazbogLevel);
    world().loadScene(chaser_rules::DazbogNextScene);
}

// ---- Vulkan and Reina: a 50-coin, then gone ----------------------------------------------------

namespace {
void coinAndRemove(eng::Behaviour& self, eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::Animator>& anim,
                   const eng::Prefab& coin) {
    removeAgent(self, nav);
    set(anim, A::CanRun, false);
    set(anim, A::CanAttack2, false);
    set(anim, A::CanAttack1, false);
    set(anim, A::CanDie, true);
    SpawnCoin(self, coin, chaser_rules::CoinAfter);
    destroySelf(self, chaser_rules::DestroyAfter);
}
} // namespace

void VulkanAI::lookUpHealth() {
    VHscript = gameObject().getComponent<VulkanHealthScript>();
}
void VulkanAI::dead() {
    if (dying_) return;
    dying_ = true;
    coinAndRemove(*this, NavAgent, Anim, Coin50prefab);
}

void ReinaAI::lookUpHealth() {
    RHscript = gameObject().getComponent<EnemyHealth>();
}
void ReinaAI::dead() {
    if (dying_) return;
    dying_ = true;
    coinAndRemove(*this, NavAgent, Anim, Coin50prefab);
}

// ---- Zahak -----------------------------------------------------------------------------------

void ZahakAI::lookUpHealth() {
    // Called from start, so this replaces any CanAttack value loaded from the scene.
    CanAttack = true;
    // Zahak's health sits on a separate object. If that is not set, the reference stays null and
    // he never counts as dead.
    DHscript = HealthObject ? HealthObject->getComponent<EnemyHealth>() : nullptr;
    Zak5CineMatic = dynamic_cast<eng::Behaviour*>(gameObject().getComponentByName("ZahakLevel5Cinematic"));
}

void ZahakAI::landed() {
    y = inState(Anim, A::Attack1) ? 1 : 0;
    // The kind is chosen when the effect falls due, from y and CanAttack as they are then: a
    // later hit may have changed y meanwhile.
    after(chaser_rules::ZahakEffectAfter, [this] {
        eng::GameObject* heroine = pAttributes.object();
        if (!heroine) return;
        createAt(*this, y == 0 && CanAttack ? Particle1Prefab : Particle2Prefab, heroine->position());
    });
}

void ZahakAI::dead() {
    // Every frame while dead: Zahak stays for the closing cinematic.
    if (eng::Behaviour* cinematic = Zak5CineMatic.get(); cinematic && !cinematic->enabled())
        cinematic->setEnabled(true);
    if (eng::GameObject* cam = ZakCam2.get()) cam->setActive(true);
    CanAttack = false;
}

// ---- VulkanActivator ---------------------------------------------------------------------------

namespace {
// Fetches the component anew from the Vulkan object and stores it in vai. If that object is not
// set or is gone, vai is returned as it stands.
VulkanAI* refreshed(eng::Ref<VulkanAI>& vai, const eng::Ref<eng::GameObject>& vulkan) {
    if (eng::GameObject* v = vulkan.get()) vai = v->getComponent<VulkanAI>();
    return vai.get(); // null once Vulkan is gone
}
} // namespace

void VulkanActivator::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (VulkanAI* v = vai.get(); v && !v->enabled()) v->setEnabled(true);
    if (VulkanAI* v = refreshed(vai, Vulkan)) v->CanChase = true;
}

void VulkanActivator::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    // Only clears the flag; Vulkan's own next step lowers his run parameter and stops the agent.
    if (VulkanAI* v = refreshed(vai, Vulkan)) v->CanChase = false;
}

} // namespace game
