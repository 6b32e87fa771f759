/*
 * Activates Barrier3 when the heroine's collider enters; other colliders are ignored, and an unset
 * barrier is skipped.
 */
#include "game/levels/level5/Level5Area6.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void Level5Area6::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    steps::setActive(Barrier3, true);
}

} // namespace game
