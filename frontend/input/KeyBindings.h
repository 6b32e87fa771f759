#pragma once
// Which key and which pad button does what outside the fight's own buttons: the one table the
// window's input reads its menu keys and the stick's keys from. The fight's buttons take their
// keys from the actions' table (pic::actions()) and the screens' other buttons from their
// numbers; a key rebound by the player changes a row of one of these tables, nothing else.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace fe {

/// What a key or pad button asks of a menu.
enum class MenuCommand { None, Up, Down, Left, Right, Confirm, Back };

struct MenuBinding {
    const char* key; // the engine's key name, or "" for a pad button alone
    const char* pad; // SDL's name of the pad button, or ""
    MenuCommand command;
};
/// Arrows and the d-pad move the focus, Enter, Space and A confirm, Escape, B and Start go back.
const std::vector<MenuBinding>& menuBindings();
MenuCommand menuCommandOfKey(const std::string& key);
MenuCommand menuCommandOfPad(const std::string& button);
/// The way a move goes on the screen (y up); none for a command that is no move.
eng::Vec2 wayOf(MenuCommand command);

struct StickBinding {
    const char* key;
    eng::Vec2 way;
};
/// The keys that push the on-screen stick while it shows: WASD and the arrows.
const std::vector<StickBinding>& stickBindings();

} // namespace fe
