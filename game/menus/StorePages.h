#pragma once
// The two store-page addresses the link buttons open, kept as settings in the data folder's
// settings.json, never in the code.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace game {

namespace settings {
inline constexpr const char* KarvashStorePage = "KarvashStorePage";
inline constexpr const char* TsrStorePage = "TsrStorePage";
} // namespace settings

/// Opens the address saved under `setting` through the platform's browser. Only http(s)
/// addresses are opened, never through a shell; anything else (or a missing or malformed
/// settings file) writes an error line naming the file and the setting and opens nothing.
bool openStorePage(eng::World& world, const char* setting);

/// For `rodaz check`: what is wrong with `dataDir`/settings.json (unreadable, a setting missing,
/// unknown or not an address that opening would accept), one message each naming file and line.
std::vector<std::string> settingsProblems(const std::string& dataDir);

} // namespace game
