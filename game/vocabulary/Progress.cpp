#include "game/vocabulary/Progress.h"

#include "engine/services/Store.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

void recordLevelFinished(eng::World& world, int level) {
    // "Level" counts levels 1 to 7; finishing the last one has nothing left to unlock.
    if (level < 1 || level > LastRecordedLevel) return;
    if (world.sceneName() != scenes::levelScene(level)) return;
    if (shared::LevelChecking::level > level - 1) return;
    if (world.store().getInt(keys::Level) >= level) return;
    world.store().setInt(keys::Level, level);
    world.events().raise(events::LevelRecorded{level});
}

} // namespace game
