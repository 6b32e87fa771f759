#pragma once
#include "app/Commands.h"

namespace app {

/// Which figures a run measures.
struct BenchParts {
    bool levels = true;
    bool arena = true;
    bool store = true;
    bool window = true;
};

/// Prints each level's load time and frame costs under the bot's play, peak memory, the arena's
/// chase over `arenaSeconds`, the store's write cost and the window's frame rates. `seconds` of game time per
/// level at most.
int benchCommand(const CommonOptions& o, const BenchParts& parts, double seconds, double arenaSeconds);

} // namespace app
