#pragma once
// Scenario expectations on the picture: "picture:figure/Portal.drawn", "picture:bar/Bilu.fill",
// "picture:ui/HUD/AttackButton.reachable", ... (the list is at the top of engine/content/Scenario.h).
#include <string>

#include "engine/core/Type.h"

namespace eng {
class ScenarioRunner;
class World;
} // namespace eng

namespace pic {

/// Reads "KIND/PATH.FIELD" of the picture of the world as it stands on its input's screen.
bool readPicturePath(eng::World& world, const std::string& path, eng::Json& value, std::string& error);

/// Lets a scenario's "expect" read "picture:..." paths.
void addPicturePaths(eng::ScenarioRunner& runner);

} // namespace pic
