#include "game/levels/level2/Flowchart1Level2.h"

#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void Flowchart1Level2::onEnter(eng::Collider& other) {
    if (steps::isHeroine(other) && FF1) FF1->setActive(true);
}

} // namespace game
