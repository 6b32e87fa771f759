#pragma once
// Headless runs driven by recorded or random player input.
#include <cstdint>
#include <string>

#include "app/Commands.h"

namespace app {

/// Plays a replay file back headless: prints the log and the final state hash.
int replayCommand(const CommonOptions& o, const std::string& file, bool quiet);

struct MonkeyOptions {
    std::string scene;
    uint64_t seed = 1;
    double minutes = 30;
    /// Writes the run as a replay, so a failure can be played again.
    std::string record;
    bool quiet = true;
    /// The least share of frames that must be played in the scene (not paused, not elsewhere).
    double minPlayed = 0;
};

/// Plays a scene with seeded random legal input, checking the game's invariants every frame.
/// Prints one line per broken invariant and a summary; non-zero when any broke.
int monkeyCommand(const CommonOptions& o, const MonkeyOptions& m);

} // namespace app
