#include "game/levels/level2/katdialogue.h"

#include "engine/core/Scene.h"
#include "game/vocabulary/Tags.h"

namespace game {

void katdialogue::frame() {
    // Once only: the dialogue deactivates its object when it ends, and activating it again
    // would replay it and clear "FlowChart2Ended" before the manager reads it.
    if (started_ || !FlowChart2 || !scene().findWithTag(tags::KatCamera)) return;
    started_ = true;
    FlowChart2->setActive(true);
}

} // namespace game
