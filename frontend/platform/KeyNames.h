#pragma once
// The engine's key names for SDL key codes ("A", "Space", "LeftArrow", "Escape", "1", ...).
#include <string>

namespace fe {

/// "" for keys the game has no name for.
std::string engineKeyName(int sdlKeycode);

/// Keys the window keeps for itself (the workbench, full screen, the editor's): they never
/// reach the game.
inline bool windowsOwnKey(const std::string& name) {
    return name == "F1" || name == "F11" || name == "F5" || name == "Delete" || name == "PageUp" ||
           name == "PageDown" || name == "Home";
}

} // namespace fe
