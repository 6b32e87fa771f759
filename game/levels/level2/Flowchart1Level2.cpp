#include "game/levels/level2/Flowchart1Level2.h"

#include "game/vocabulary/Tags.h"

namespace game {

void Flowchart1Level2::onEnter(eng::Collider& other) {
    if (other.gameObject().compareTag(tags::Player) && FF1) FF1->setActive(true);
}

} // namespace game
