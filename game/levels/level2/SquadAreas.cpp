#include "game/levels/level2/SquadAreas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/enemies/SquadSoldiers.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void SquadArea::onEnter(eng::Collider& other) {
    if (steps::isHeroine(other)) engage(true);
}

void SquadArea::onLeave(eng::Collider& other) {
    if (steps::isHeroine(other)) engage(false);
}

void SquadArea::engage(bool on) {
    const size_t n = std::min(Soldiers.size(), static_cast<size_t>(n_));
    // A killed soldier's entry reads empty once its object is gone: skip it.
    for (size_t i = 0; i < n; ++i)
        if (Soldiers[i]) Soldiers[i]->KatiyaEncountred = on;
}

} // namespace game
