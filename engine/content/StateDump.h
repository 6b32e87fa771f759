#pragma once
// The whole state as JSON: every object, every declared field, the store and the process-wide values.
#include "engine/core/World.h"

namespace eng {

/// Deterministic: same world state, same text.
Json dumpState(World& world);

/// Reads a value by path: "Obj/Child/Type.Field", "Obj.active", "Obj.position", "Obj.exists",
/// "Type.Value" for a process-wide value, "store.Key", "scene", "sceneNumber", "timeScale".
/// False with a message when the path names nothing.
bool readPath(World& world, const std::string& path, Json& out, std::string& error);
/// Sets a field or process-wide value by the same paths (not read-only values).
bool writePath(World& world, const std::string& path, const Json& value, std::string& error);

} // namespace eng
