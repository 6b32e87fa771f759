#include "game/vocabulary/Events.h"

#include "engine/core/World.h"
#include "engine/services/Store.h"

namespace game::events {

void setCount(eng::World& world, const char* key, int value) {
    const int before = world.store().getInt(key);
    world.store().setInt(key, value);
    if (before != value) world.events().raise(PurseChanged{key, before, value});
}

} // namespace game::events
