#pragma once

namespace game {

/// Registers every behaviour of the game and its process-wide values. Safe to call twice.
void registerGameTypes();
/// Puts every process-wide value back to its value at program start (tests).
void resetProcessValues();

} // namespace game
