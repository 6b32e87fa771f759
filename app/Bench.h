#pragma once
#include "app/Commands.h"

namespace app {

/// Prints each level's load time and frame costs under the bot's play, peak memory and the
/// store's write cost. `seconds` of game time per level at most.
int benchCommand(const CommonOptions& o, double seconds);

} // namespace app
