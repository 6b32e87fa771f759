#include "game/levels/level8/GMLevel8.h"

#include "engine/anim/Animator.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/BlockingBosses.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level8/KarvashCinematic.h"
#include "game/vocabulary/Anim.h"

namespace game {

namespace {
// A missing holder or flowchart counts as not ended, so an unlinked dialogue holds its stage back
// rather than skipping it.
bool dialogueEnded(const eng::Ref<eng::GameObject>& holder, const char* variable) {
    const eng::Flowchart* f = holder ? holder->getComponent<eng::Flowchart>() : nullptr;
    return f && f->GetBooleanVariable(variable);
}
} // namespace

using steps::setActive;

void GMLevel8::start() {
    setActive(PlayerController, false);
    if (KarvashRef) {
        KarvAI = KarvashRef->getComponent<KarvashAI>();
        KarvCinematic = KarvashRef->getComponent<KarvashCinematic>();
    }
    BScript = steps::panelOn(ButtonScriptGameObject);
}

void GMLevel8::frame() {
    if (PlayCinematic2) finalCinematic();
    if (dialogueEnded(FlowChart2, "FlowChart2Ended")) setActive(SceneTransition, true);
    steps::followPanelPause(*this, BScript);
    // PlayCinematic2 is tested here too because fight() would otherwise switch KarvAI back on in
    // the same frame that finalCinematic() switched it off.
    if (!PlayCinematic2 && dialogueEnded(FlowChart1, "FlowChart1Ended")) fight();
}

void GMLevel8::finalCinematic() {
    setActive(FinalCam, true);
    // The closing dialogue is started once: a flowchart puts its object away when it ends, and
    // starting it again would clear the end flag the fade waits for.
    if (!closingStarted_ && FlowChart2) {
        FlowChart2->setActive(true);
        closingStarted_ = true;
    }
    setActive(PlayerController, false);
    if (KarvAI) KarvAI->setEnabled(false);
    eng::GameObject* heroine = RodazRef.get();
    eng::GameObject* boss = KarvashRef.get();
    steps::placeAt(heroine, FinalKatPos);
    steps::placeAt(boss, FinalKarvPos);
    if (boss && FinalKarvPos)
        if (eng::NavAgent* agent = boss->getComponent<eng::NavAgent>(); agent && agent->isActiveAndEnabled())
            agent->stop(); // pinned: it must not walk off again
    // Facing comes after both placements, since each direction is worked out from the other's
    // position; turning first would aim at where they stood before being moved.
    if (heroine && boss) {
        heroine->faceTowards(boss->position());
        boss->faceTowards(heroine->position());
    }
    if (boss)
        if (auto* anim = boss->getComponent<eng::Animator>()) anim->setBool(anim::CanWalk, false);
}

void GMLevel8::fight() {
    if (KarvCam) KarvCam->setEnabled(false);
    // KarvashCinematic sends the agent to Position1 and writes the walk flag every frame, so it is
    // switched off before KarvAI is switched on.
    if (KarvCinematic) KarvCinematic->setEnabled(false);
    setActive(KarvHealthBar, true);
    if (!controlsShown_) setActive(PlayerController, true);
    controlsShown_ = true;
    if (KarvAI) KarvAI->setEnabled(true);
}

void GMLevel8::describe(eng::TypeBuilder<GMLevel8>& t) {
    t.field("FlowChart1", &GMLevel8::FlowChart1)
        .field("FlowChart2", &GMLevel8::FlowChart2)
        .field("KarvashRef", &GMLevel8::KarvashRef)
        .field("RodazRef", &GMLevel8::RodazRef)
        .field("KarvCam", &GMLevel8::KarvCam)
        .field("ButtonScriptGameObject", &GMLevel8::ButtonScriptGameObject)
        .field("KarvHealthBar", &GMLevel8::KarvHealthBar)
        .field("PlayerController", &GMLevel8::PlayerController)
        .field("FinalCam", &GMLevel8::FinalCam)
        .field("FinalKatPos", &GMLevel8::FinalKatPos)
        .field("FinalKarvPos", &GMLevel8::FinalKarvPos)
        .field("SceneTransition", &GMLevel8::SceneTransition);
    t.prop("KarvAI", [](const GMLevel8& m) { return m.KarvAI.get() != nullptr; });
    t.prop("KarvCinematic", [](const GMLevel8& m) { return m.KarvCinematic.get() != nullptr; });
    t.prop("BScript", [](const GMLevel8& m) { return m.BScript.get() != nullptr; });
}

} // namespace game
