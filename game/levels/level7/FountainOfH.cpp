#include "game/levels/level7/FountainOfH.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void FountainOfH::start() {
    pAtt = Player ? Player->getComponent<PlayerAttributes>() : nullptr;
}

void FountainOfH::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other) || !pAtt) return;
    // Each entry starts from her health now, so damage taken outside is not undone.
    LocalHealth = pAtt->Health;
    LocalAmountHealth = pAtt->AmountHealth;
}

void FountainOfH::onStay(eng::Collider& other) {
    if (!steps::isHeroine(other) || !pAtt) return;
    // Adds one physics step's share: a step of 0.02 seconds gives 0.004, so a bar at 0.5 needs 2.5
    // seconds to reach 1. The total is not read from her again until the next entry.
    LocalAmountHealth += RefillPerSecond * time().fixedDeltaTime;
    pAtt->AssignHealth(LocalAmountHealth);
}

void FountainOfH::describe(eng::TypeBuilder<FountainOfH>& t) {
    t.field("Player", &FountainOfH::Player)
        .field("LocalAmountHealth", &FountainOfH::LocalAmountHealth)
        .field("LocalHealth", &FountainOfH::LocalHealth)
        .field("PlayerHealthBar", &FountainOfH::PlayerHealthBar)
        .field("PlayerEnergyBar", &FountainOfH::PlayerEnergyBar)
        .field("localEnergy", &FountainOfH::localEnergy)
        .field("LocalAmountEnergy", &FountainOfH::LocalAmountEnergy);
    t.prop("pAtt", [](const FountainOfH& f) { return f.pAtt.get() != nullptr; });
}

} // namespace game
