/*
 * Acts only on the heroine's collider, recording the finished level before requesting the next
 * scene, because progress counts only in that level's own scene.
 */
#include "game/levels/LevelExits.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Progress.h"
#include "game/vocabulary/Tags.h"

namespace game {

void LevelExit::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    recordLevelFinished(world(), rule_.level);
    world().loadScene(rule_.nextScene);
}

} // namespace game
