#pragma once
// Scenario expectations on what a frame shows and is told: "picture:figure/Portal.drawn",
// "picture:bar/Bilu.fill", "picture:ui/HUD/AttackButton.reachable", ..., and the game's events
// since the last action, "events:BlowLanded/Rodaz" (the list is at the top of
// engine/content/Scenario.h).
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

/// Lets a scenario's "expect" count "events:KIND" and "events:KIND/PATH": the events of
/// that kind (about that object) `world` raised since the runner's last action step began.
void addEventPaths(eng::ScenarioRunner& runner, eng::World& world);

} // namespace pic
