#pragma once
// A generated arena for scaling runs: the real templates, one floor, the heroine and `soldiers`
// waypoint soldiers of the "Enemy2" kind in a grid, all engaged.
#include <string>

namespace app {

/// Writes (or rewrites) the arena's data folder and returns it; its one scene is "Arena".
std::string writeArenaData(int soldiers);
/// Metres on each side of the arena for that many soldiers.
float arenaSide(int soldiers);

} // namespace app
