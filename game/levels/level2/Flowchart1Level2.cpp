#include "game/levels/level2/Flowchart1Level2.h"

#include "engine/core/Scene.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/levels/LevelSteps.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Tags.h"

namespace game {

void Flowchart1Level2::start() {
    panel_ = steps::panelOn(Buttonscript);
    eng::GameObject* heroine = scene().findWithTag(tags::Player);
    heroine_ = heroine ? heroine->getComponent<PlayerAttributes>() : nullptr;
}

void Flowchart1Level2::onEnter(eng::Collider& other) {
    if (steps::isHeroine(other) && FF1) FF1->setActive(true);
}

void Flowchart1Level2::frame() {
    // Level 2's tour flag is never cleared by the tour's end, so the tour counts as running
    // while its camera is on (the end trigger and the skip button both switch it off).
    const ButtonsScript* panel = panel_.get();
    const bool tour = panel && panel->TourCamera && panel->TourCamera->activeInHierarchy();
    steps::playLayerRule(PlayerController, scene(), panel, heroine_.get(), tour);
}

} // namespace game
