#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace app {

/// Which figures a run measures.
struct BenchParts {
    bool levels = true;
    bool arena = true;
    bool store = true;
    bool window = true;
    /// The arena's crowd sizes, smallest first.
    std::vector<int> arenaSizes{100, 1000, 10000};
};

/// The arena's chase at each size beside its targets and the memory floor; false with a message
/// when the arena cannot be built. `verdict` says "met" or "MISSED" and keeps the tally.
bool benchArena(const std::vector<int>& sizes, double arenaSeconds,
                const std::function<const char*(bool)>& verdict, std::string& error);

/// Prints each level's load time and frame costs under the bot's play, peak memory, the arena's
/// chase over `arenaSeconds`, the store's write cost and the window's frame rates. `seconds` of game time per
/// level at most.
int benchCommand(const CommonOptions& o, const BenchParts& parts, double seconds, double arenaSeconds);

} // namespace app
