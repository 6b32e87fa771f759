#include "frontend/frame/ScreenSleep.h"

#include "engine/core/Scene.h"

namespace fe {

bool keepScreenAwake(eng::World& world) {
    return world.app().sleepTimeout == -1 && world.hasScene() && world.scene().findWithTag("Player");
}

} // namespace fe
