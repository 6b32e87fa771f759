#pragma once
// The engine's key names for SDL key codes ("A", "Space", "LeftArrow", "Escape", "1", ...).
#include <string>

namespace fe {

/// "" for keys the game has no name for.
std::string engineKeyName(int sdlKeycode);

} // namespace fe
