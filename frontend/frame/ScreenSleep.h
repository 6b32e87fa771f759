#pragma once
// Whether the window holds the screen saver off: while the game's sleep setting says "never"
// (the level managers write it) and a level is being played. The setting stays written after a
// level, so the menus, which have no heroine, let the screen sleep again.
#include "engine/core/World.h"

namespace fe {

bool keepScreenAwake(eng::World& world);

} // namespace fe
