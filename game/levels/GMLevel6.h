#pragma once
// Level 6's manager.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class GMLevel6 : public eng::Behaviour {
public:
    /// 25-coins picked up in "Lvl6" in this run of the program; never reset.
    static int EnemiesKilledCount;

    static void describe(eng::TypeBuilder<GMLevel6>& t) {}
};

} // namespace game
