#pragma once
// The engine's key names for SDL key codes ("A", "Space", "LeftArrow", "Escape", "1", ...).
#include <string>

#include "frontend/picture/KeyBindings.h"

namespace fe {

/// "" for keys the game has no name for.
std::string engineKeyName(int sdlKeycode);
/// A key as the game hears it: letters and digits by where they lie (SDL's scancode, named as on
/// a US keyboard), so the keys the game plays with sit where they are on any layout (WASD is
/// ZQSD's place on AZERTY, the digits need no shift there); every other key by what it is.
std::string engineKeyNameAt(int sdlScancode, int sdlKeycode);

/// Adds the pad mappings of a gamecontrollerdb.txt (SDL's format, one pad a line) to SDL's own,
/// so a pad SDL does not know plays as one it does. Needs SDL's game controllers started. Says
/// nothing ("") when there is no such file; else one line naming the file and what it gave, or
/// why it gave nothing (a damaged line is passed over by SDL, the others still count).
/// `added` (when given) is how many mappings it gave.
std::string addPadMappings(const std::string& file, int* added = nullptr);

/// Keys the window keeps for itself (the workbench, full screen, the editor's): they never
/// reach the game. The key table's list (pic::windowsOwnKey).
inline bool windowsOwnKey(const std::string& name) {
    return pic::windowsOwnKey(name);
}

/// What the player's keyboard layout prints on the key at a letter's place ("Z" at W's place on
/// AZERTY); the name itself for any other key, or where the layout gives no plain character.
std::string printedKey(const std::string& name);

} // namespace fe
