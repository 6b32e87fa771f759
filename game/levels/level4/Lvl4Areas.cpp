/*
 * Wakes a limited number of listed soldiers when the heroine enters; the flag is only ever set
 * here, so leaving does not calm them.
 */
#include "game/levels/level4/Lvl4Areas.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void wakeSoldiers(const std::vector<eng::Ref<eng::GameObject>>& soldiers, int count,
                  eng::Ref<Enemy2AI>& scratch) {
    // A count of 5 with three entries wakes three.
    const int n = std::min(count, static_cast<int>(soldiers.size()));
    for (int i = 0; i < n; ++i) {
        eng::GameObject* soldier = soldiers[static_cast<size_t>(i)].get();
        // Overwritten on each pass, so the caller's reference ends on the last entry examined, or
        // empty.
        scratch = soldier ? soldier->getComponent<Enemy2AI>() : nullptr;
        if (Enemy2AI* ai = scratch.get()) ai->HasAttacked = true;
    }
}

void Lvl4WakeArea::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    wakeSoldiers(Soldiers, rule_.woken, soldierai);
}

} // namespace game
