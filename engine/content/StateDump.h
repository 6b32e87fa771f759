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

/// True when `value` is a whole number the store can hold (32 bits; nothing wraps silently).
bool isStoreValue(const Json& value);
/// What to say of a value that is not.
inline constexpr const char* kStoreValueRule =
    "store values are whole numbers from -2147483648 to 2147483647";

} // namespace eng
