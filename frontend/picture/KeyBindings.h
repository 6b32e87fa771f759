#pragma once
// Which key and which pad button does what: the one table the window's input, the picture's key
// corners and the settings' keys page read. The menus' keys, the pad's buttons and the window's
// own keys are fixed; the fight's actions, the pause and the four ways she walks take the keys a
// player gives them (kept in the settings file), the defaults where none is given. Headless runs,
// scenario files and recordings know the defaults alone: a player's keys are the window's, and
// the game hears key names and button presses as ever.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace pic {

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

/// Keys the window keeps for itself (the workbench, full screen, the editor's): they never reach
/// the game, and no action can have one.
bool windowsOwnKey(std::string_view name);
/// Keys the menus keep (the arrows, Enter, Space, Escape) and the number keys, which reach the
/// screens' other buttons: no action can be given one (the pause keeps Escape by default).
bool menusKey(std::string_view name);

/// What a player can give a key of their own.
struct Rebindable {
    const char* name;       // "strike", ..., "pause", "up", "down", "left", "right"
    const char* defaultKey; // the engine's key name
    eng::Vec2 way;          // the stick's way for the four ways she walks; none for the rest
};
/// The fight's actions in their buttons' order, the pause, then up, down, left and right.
const std::vector<Rebindable>& rebindables();
const Rebindable* rebindable(std::string_view name);

struct StickBinding {
    std::string key;
    eng::Vec2 way;
};

class KeyBindings {
  public:
    /// Why a key was not given.
    enum class Refusal { None, NoSuchRow, NotAKey, WindowsOwn, MenusKey, Taken };

    /// Every row at its default.
    KeyBindings() = default;
    static const KeyBindings& defaults();

    /// The key of a row (its default unless given another); "" for no such row.
    const std::string& keyOf(std::string_view row) const;
    /// The row a key is bound to, or null.
    const Rebindable* rowOfKey(std::string_view key) const;
    /// Gives `row` the key `key`. Refused: a name the game has no key for, one of the window's own
    /// keys or the menus', or a key another row has (`holder` then names that row): a player who
    /// wants it moves that row first, so no row is ever left without a key by surprise. The row's
    /// own key again is no change and no refusal.
    Refusal bind(std::string_view row, std::string_view key, std::string* holder = nullptr);
    /// A key a row asked for (as the settings file keeps them), and why it was not given.
    struct Wanted {
        std::string row, key;
    };
    struct Refused {
        size_t index; // into the rows asked for
        Refusal why;
        std::string holder; // the row that keeps the key, for Taken
    };
    /// The bindings a whole list of rows asks for, in one go: two rows may trade keys (up on S,
    /// down on W), which one bind() after another would refuse. A row asked for twice keeps the
    /// first; a key no row can have, or one that another row keeps (asked first, or its default
    /// while that row asks for none), is refused and its row keeps its default.
    static KeyBindings fromRows(const std::vector<Wanted>& rows, std::vector<Refused>* refused = nullptr);
    /// Every row back to its default.
    void reset() { given_.clear(); }
    bool allDefault() const { return given_.empty(); }
    /// The keys that push the on-screen stick: the four ways' keys, and the arrows as well.
    std::vector<StickBinding> stickBindings() const;

    bool operator==(const KeyBindings&) const = default;

  private:
    std::map<std::string, std::string, std::less<>> given_; // row -> key, where not the default
};

} // namespace pic
