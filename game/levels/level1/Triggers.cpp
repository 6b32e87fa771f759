// Level 1's simple trigger volumes: each reacts only to the heroine.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/StartTour.h"
#include "game/levels/level1/BiluAreabarrier.h"
#include "game/levels/level1/FlinReady.h"
#include "game/levels/level1/Flow1ActivatorScript.h"
#include "game/levels/level1/Flowchart5Actiivator.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Progress.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace game {

using steps::isHeroine;

void BiluAreabarrier::onEnter(eng::Collider& other) {
    if (!isHeroine(other)) return;
    // Each barrier is checked on its own, so an unset one does not keep the others from rising.
    for (auto* b : {Barrier1.get(), Barrier2.get(), Barrier3.get()})
        if (b) b->setActive(true);
}

void FlinReady::onEnter(eng::Collider& other) {
    if (isHeroine(other) && Flin) Flin->setActive(true);
}

void Flowchart5Actiivator::onEnter(eng::Collider& other) {
    if (!isHeroine(other)) return;
    // The finish is recorded before the load is requested, while sceneName() still names the level
    // being left. In any scene other than these two, the exit loads sceneNumber without recording
    // anything.
    if (world().sceneName() == scenes::Lvl1) recordLevelFinished(world(), 1);
    if (world().sceneName() == scenes::Lvl3) recordLevelFinished(world(), 3);
    world().loadScene(sceneNumber);
}

void Flow1ActivatorScript::describe(eng::TypeBuilder<Flow1ActivatorScript>& t) {
    t.field("FlowChart1", &Flow1ActivatorScript::FlowChart1)
        .field("PlayerController", &Flow1ActivatorScript::PlayerController)
        .field("Buttonscript", &Flow1ActivatorScript::Buttonscript);
    t.prop("Bscript", [](const Flow1ActivatorScript& f) {
        return eng::objectPath(f.Bscript ? &f.Bscript->gameObject() : nullptr);
    });
}

// Both references are looked up once. If no heroine is tagged when this runs, heroine_ stays null
// for this component's life.
void Flow1ActivatorScript::start() {
    Bscript = Buttonscript ? Buttonscript->getComponent<ButtonsScript>() : nullptr;
    eng::GameObject* heroine = scene().findWithTag(tags::Player);
    heroine_ = heroine ? heroine->getComponent<PlayerAttributes>() : nullptr;
}

void Flow1ActivatorScript::onEnter(eng::Collider& other) {
    if (isHeroine(other) && FlowChart1) FlowChart1->setActive(true);
}

void Flow1ActivatorScript::frame() {
    // Evaluated every frame, so a change in the tour flag, set by StartTour and cleared by
    // StopTour, reaches the controls without either trigger knowing about them.
    steps::playLayerRule(PlayerController, scene(), Bscript.get(), heroine_.get(), StartTour::IsRunning);
}

// The field's full name goes along with the value, so the shared check can say which setting is
// wrong.
std::string Flowchart5Actiivator::dataProblem(const std::string&) const {
    return scenes::numberProblem(world(), "Flowchart5Actiivator.sceneNumber", sceneNumber);
}

} // namespace game
