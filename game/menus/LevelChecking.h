#pragma once
// The level-selection screen's reading of the saved progress.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class LevelChecking : public eng::Behaviour {
public:
    /// In-memory copy of "Level", loaded when a LevelChecking starts; the level exits compare with it.
    static int level;

    static void describe(eng::TypeBuilder<LevelChecking>& t) {}
};

} // namespace game
