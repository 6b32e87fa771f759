#include "game/levels/level2/Gates.h"

#include "game/enemies/SquadSoldiers.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void Gate::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    Activator1 = true;
    steps::setActive(Barrier, true);
    entered();
}

void Lv2AreaActivator4::entered() {
    // A soldier killed before the heroine reaches the gate is skipped.
    for (auto& s : DazbogSoldier)
        if (s) s->AttackRodaz = true;
}

} // namespace game
