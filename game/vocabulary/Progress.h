#pragma once
// The level-progress rule every level exit applies before loading its next scene.
#include "engine/core/World.h"

namespace game {

/// The last level whose finish is saved (finishing level 8 writes nothing).
inline constexpr int LastRecordedLevel = 7;

/// In the scene of level `level`, with `LevelChecking.level` at level-1 or less, saves "Level" =
/// `level` (levels 1 to 7 only). Never lowers a saved "Level": a stale in-memory copy must not lose progress.
void recordLevelFinished(eng::World& world, int level);

} // namespace game
