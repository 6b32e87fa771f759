#include "game/enemies/FirstLevelBosses.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/dialogue/Flowchart.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Tags.h"

namespace game {

using namespace kit;
namespace A = anim;

// Splits a draw from 0 to 10 in half: 4.9 gives the first attack, 5 the second.
const char* biluMove(float r) {
    return r < 5 ? A::CanAttack1 : A::CanAttack2;
}
// Bands of 3, 4 and 3 out of 10: a draw of 3 already gives the second attack and 7 the hair
// attack.
const char* flinMove(float r) {
    if (r < 3) return A::CanAttack1;
    if (r < 7) return A::CanAttack2;
    return A::CanHairAttack;
}

namespace {

// A missing object or flowchart reads as not ended, so the closing steps simply wait.
bool dialogueEnded(const eng::Ref<eng::GameObject>& dialogue, const char* variable) {
    eng::GameObject* o = dialogue.get();
    eng::Flowchart* f = o ? o->getComponent<eng::Flowchart>() : nullptr;
    return f && f->GetBooleanVariable(variable);
}

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->setActive(on);
}

// Depends on child order: the object to be shown has to stay the boss's first child.
void showFirstChild(eng::GameObject& self) {
    if (eng::GameObject* c = self.child(0)) c->setActive(true);
}

PauseSignal* panelOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<PauseSignal>() : nullptr;
}

// The boss's hit guard: the first step of an attack state with the heroine inside lands,
// unless she blocks; the swing is spent either way.
void bossHitGuard(int& counter, const HeroineLink& heroine) {
    if (!passOnce(counter)) return;
    if (heroine.isBlocking())
        heroine.metGuard();
    else
        heroine.TakeDamageFromBoss();
}

} // namespace

// ---- BiluAIScript ------------------------------------------------------------------------------

void BiluAIScript::start() {
    navAgent = gameObject().getComponent<eng::NavAgent>();
    BHealth = gameObject().getComponent<BiluHealthScript>();
    pAttributes.lookUp(Target.get(), gameObject());
    BScript = panelOf(ButtonScript);
    Triggered = false;
    AttackIndex = 0;
}

void BiluAIScript::frame() {
    if (dialogueEnded(FlowChart4, "Flow4Ended")) {
        setActive(PlayerController, !(BScript && BScript->paused()));
        if (!removalScheduled_) destroySelf(*this, first_boss_rules::DestroyAfterDialogue);
        removalScheduled_ = true;
    }
    if (scene().findWithTag(tags::FlowChart4)) {
        showFirstChild(gameObject());
        setActive(PlayerController, false);
        stop(navAgent);
    }
    if (inState(anim, A::Idle)) counter = 0;
    if (CanNavigate && !Triggered) set(anim, A::CanJog, true);
    if (Triggered) {
        set(anim, A::CanJog, false);
        set(anim, A::CanAttack1, true);
    }
    if (inState(anim, A::Jog) && CanNavigate) {
        resume(navAgent);
        destination(navAgent, pAttributes.object());
    }
    if (inAnyState(anim, {A::Attack1, A::Attack2})) face(gameObject(), pAttributes.object());
    if (BHealth && BHealth->IsDead && passOnce(x)) {
        removeAgent(*this, navAgent);
        showFirstChild(gameObject());
        createAt(*this, CoinPrefab, gameObject().position());
        setActive(FlowChart4, true);
        set(anim, A::CanWalk, false);
        set(anim, A::CanJog, false);
        set(anim, A::CanAttack1, false);
        set(anim, A::CanAttack2, false);
        set(anim, A::CanDie, true);
    }
}

void BiluAIScript::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    CanNavigate = true;
    setActive(BiluHealthBar, true);
    stop(navAgent);
    Triggered = true;
    set(anim, A::CanJog, false);
    request(anim, A::CanAttack2, first_boss_rules::BiluAttackClear);
}

void BiluAIScript::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = true;
    if (inAnyState(anim, {A::Attack1, A::Attack2})) bossHitGuard(counter, pAttributes);
    face(gameObject(), pAttributes.object());
    if (BHealth && BHealth->IsDead) return;
    float r = random().range(0.0f, 10.0f);
    AttackIndex = r;
    request(anim, biluMove(r), first_boss_rules::BiluAttackClear);
}

void BiluAIScript::onLeave(eng::Collider& other) {
    if (!isPlayer(other)) return;
    Triggered = false;
    setActive(BiluHealthBar, false);
    resume(navAgent);
    set(anim, A::CanAttack1, false);
    set(anim, A::CanAttack2, false);
    // The condition keeps Bilu from jogging off before the chase has been allowed.
    if (CanNavigate) set(anim, A::CanJog, true);
}

// Only the members set from outside or worth exposing are named; the agent, the health and the
// panel script are looked up in start() instead.
void BiluAIScript::describe(eng::TypeBuilder<BiluAIScript>& t) {
    t.field("anim", &BiluAIScript::anim).field("Target", &BiluAIScript::Target);
    t.field("Triggered", &BiluAIScript::Triggered).field("CanNavigate", &BiluAIScript::CanNavigate);
    t.field("AttackIndex", &BiluAIScript::AttackIndex).field("FlowChart4", &BiluAIScript::FlowChart4);
    t.field("BiluHealthBar", &BiluAIScript::BiluHealthBar).field("CoinPrefab", &BiluAIScript::CoinPrefab);
    t.field("PlayerController", &BiluAIScript::PlayerController).field("counter", &BiluAIScript::counter);
    t.field("x", &BiluAIScript::x).field("ButtonScript", &BiluAIScript::ButtonScript);
}

// ---- FlinAIScript ------------------------------------------------------------------------------

void FlinAIScript::start() {
    navAgent = gameObject().getComponent<eng::NavAgent>();
    FHealth = gameObject().getComponent<FlinHealthScript>();
    pAttributes.lookUp(Target.get(), gameObject());
    BScript = panelOf(ButtonScripts);
    Triggered = false;
    AttackIndex = 0;
}

void FlinAIScript::frame() {
    if (dialogueEnded(FlowChart3, "Flow3Ended")) {
        setActive(PlayerController, true); // whatever the pause state
        if (!removalScheduled_) destroySelf(*this, first_boss_rules::DestroyAfterDialogue);
        removalScheduled_ = true;
    }
    if (scene().findWithTag(tags::FlowChart3)) {
        showFirstChild(gameObject());
        stop(navAgent);
        setActive(PlayerController, false);
    }
    if (inState(anim, A::Idle)) counter = 0;
    if (CanNavigate && !Triggered) set(anim, A::CanJog, true);
    if (inState(anim, A::jog)) {
        resume(navAgent);
        destination(navAgent, pAttributes.object());
    }
    if (inAnyState(anim, {A::Attack1, A::Attack2, A::HairAttack})) face(gameObject(), pAttributes.object());
    if (FHealth && FHealth->IsDead && passOnce(x)) {
        // Flin keeps its agent and sets no death parameter.
        showFirstChild(gameObject());
        createAt(*this, CoinPrefab, gameObject().position());
        setActive(FlowChart3, true);
    }
}

// Unlike Bilu's, this contact does not raise CanNavigate, so touching Flin does not by itself
// allow a chase afterwards.
void FlinAIScript::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    setActive(FlinHealthBar, true);
    stop(navAgent);
    Triggered = true;
    set(anim, A::CanJog, false);
    set(anim, A::CanAttack2, true);
}

void FlinAIScript::onStay(eng::Collider& other) {
    if (!isPlayer(other)) return;
    if (inAnyState(anim, {A::Attack1, A::Attack2, A::HairAttack})) bossHitGuard(counter, pAttributes);
    face(gameObject(), pAttributes.object());
    if (FHealth && FHealth->IsDead) return;
    float r = random().range(0.0f, 10.0f);
    AttackIndex = r;
    set(anim, flinMove(r), true);
    clearAfter(anim, A::CanAttack2, first_boss_rules::FlinAttackClear);
    clearAfter(anim, A::CanAttack1, first_boss_rules::FlinAttackClear);
    clearAfter(anim, A::CanHairAttack, first_boss_rules::FlinAttackClear);
}

void FlinAIScript::onLeave(eng::Collider&) {
    // Any collider leaving counts, whatever its tag.
    setActive(FlinHealthBar, false);
    resume(navAgent);
    Triggered = false;
    set(anim, A::CanAttack, false);
    // Raises at once what frame() would raise on its next pass, now that Triggered is down.
    if (CanNavigate) set(anim, A::CanJog, true);
}

void FlinAIScript::describe(eng::TypeBuilder<FlinAIScript>& t) {
    t.field("anim", &FlinAIScript::anim).field("Target", &FlinAIScript::Target);
    t.field("Triggered", &FlinAIScript::Triggered).field("CanNavigate", &FlinAIScript::CanNavigate);
    t.field("AttackIndex", &FlinAIScript::AttackIndex).field("FlowChart3", &FlinAIScript::FlowChart3);
    t.field("FlinHealthBar", &FlinAIScript::FlinHealthBar).field("CoinPrefab", &FlinAIScript::CoinPrefab);
    t.field("PlayerController", &FlinAIScript::PlayerController).field("counter", &FlinAIScript::counter);
    t.field("x", &FlinAIScript::x).field("ButtonScripts", &FlinAIScript::ButtonScripts);
}

// ---- BiluActivator -------------------------------------------------------------------------------

void BiluActivator::start() {
    // Looked up once, so Bilu has to be assigned before start(); otherwise entering does nothing.
    bAIScript = Bilu ? Bilu->getComponent<BiluAIScript>() : nullptr;
}

void BiluActivator::onEnter(eng::Collider& other) {
    if (!isPlayer(other)) return;
    BiluAIScript* bilu = bAIScript.get(); // gone once Bilu has been removed
    if (!bilu) return;
    set(bilu->anim, A::CanJog, true);
    // This is the lasting part: frame() keeps raising CanJog from it whenever she is out of reach.
    // Entering again sets the same values.
    bilu->CanNavigate = true;
}

void BiluActivator::describe(eng::TypeBuilder<BiluActivator>& t) {
    t.field("Bilu", &BiluActivator::Bilu);
}

} // namespace game
