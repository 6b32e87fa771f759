#pragma once
// The player's own settings: music and effects volume (0 to 100), full screen, the language and
// the keys, kept in a file of their own apart from the save ($XDG_CONFIG_HOME/rodaz/settings.json),
// so erasing progress never touches them. The window applies them; the main menu's settings panel changes
// them.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/KeyBindings.h"

struct ImDrawList;

namespace eng {
class ConfigFile;
class Words;
class Log;
class Store;
class World;
} // namespace eng

namespace fe {

class TypeSet;

struct PlayerSettings {
    /// Their names in the settings file.
    static constexpr const char* kMusicKey = "MusicVolume";
    static constexpr const char* kEffectsKey = "EffectsVolume";
    static constexpr const char* kFullScreenKey = "FullScreen";
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kResolutionKey = "Resolution";
    static constexpr const char* kWindowXKey = "WindowX";
    static constexpr const char* kWindowYKey = "WindowY";
    static constexpr const char* kWindowWidthKey = "WindowWidth";
    static constexpr const char* kWindowHeightKey = "WindowHeight";
    /// Each action's key under its row's name ("Key.strike": "J").
    static constexpr const char* kKeyPrefix = "Key.";
    /// Older saves kept them under this prefix beside the game's keys.
    static constexpr const char* kOldSavePrefix = "Settings.";

    int music = 70, effects = 100;
    bool fullScreen = false;
    /// The interface's language by its file's code ("fr"); empty: the one the environment asks for.
    std::string language;
    /// The share of the screen's pixels drawn at, in percent, where the platform offers it (a
    /// browser); 0 (Auto) lets the platform lower it while frames run late.
    int resolution = 0;
    static constexpr int kResolutions[] = {0, 100, 75, 50};
    /// The keys the player gave the fight's actions, the pause and the four ways.
    pic::KeyBindings keys;
    /// Where the window last stood and its size in pixels (0 wide: never kept).
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Place&) const = default;
    } window;

    /// The kept settings; a key never written keeps its default, a value out of range is
    /// brought into it, one of another kind is told to `log` (when given) and left at its default.
    static PlayerSettings load(const eng::ConfigFile& file, eng::Log* log = nullptr);
    /// The kept keys alone: an entry that names no action, holds no key's name, or asks for a key
    /// no action may have or one another keeps, is told to `log` (the file, its line and the
    /// entry) and its action keeps its default.
    static pic::KeyBindings loadKeys(const eng::ConfigFile& file, eng::Log* log = nullptr);
    /// Writes them to the file; a failure is told to `log` and they stay in memory.
    bool save(eng::ConfigFile& file, eng::Log& log) const;
    /// Writes the window's place alone (the rest of the file as it is).
    bool saveWindow(eng::ConfigFile& file, eng::Log& log) const;
    /// Moves an older save's settings into the file, once: a file that has them already wins; the
    /// save's keys are deleted only once the file holds them safely. Returns false (and tells
    /// `log`) when the file could not be written, leaving the save as it was.
    static bool moveFromSave(eng::Store& save, eng::ConfigFile& file, eng::Log& log);
    bool operator==(const PlayerSettings&) const = default;
};

/// The player's settings file: $XDG_CONFIG_HOME/rodaz/settings.json.
std::string settingsPath();

/// Where the window opens: the size asked for (`rodaz play --size`) in the middle of the display,
/// else the kept place when it still lies on the display, else 1280 x 720 times the desktop's
/// scale; never larger than the display's usable area (a kept or asked size is brought within
/// it keeping its shape, and the default too). `display` is that area; `centred` says SDL is to
/// centre it.
struct WindowOpening {
    PlayerSettings::Place place;
    bool centred = true;
};
WindowOpening openingWindow(const PlayerSettings::Place& kept, int askedWidth, int askedHeight,
                            const PlayerSettings::Place& display, float desktopScale);

/// The settings panel's own rows under the main menu's screens: the music and effects sliders,
/// the full-screen box, the language and the keys, drawn like the rest of the interface. Keys and
/// the pad reach them through the InputMapper's focus (left and right move a slider by a step), a
/// tap or a drag sets them; each change is kept in the settings file at once.
///
/// The keys' pill opens a page over the whole screen: a button for each action with its key,
/// Reset keys and Done. Choosing an action waits for the next key pressed, which becomes its key
/// unless another action has it (refused with the holder's name: the player moves that one
/// first, and no action is left without a key unseen), it is a menu key (arrows, Enter, Space,
/// Escape, the numbers) or the window's own; Escape (the pad's B) cancels the wait, then closes
/// the page.
///
/// Whether the panel is open comes from the picture on screen (`Picture::settingsPanel`), as the
/// rest of the interface's does, never from the scene: the input tells it each picture (see()),
/// and draw() is given the one it draws over. The world gives only its log, its data folder and
/// the words it speaks.
class SettingsPanel : public OwnControls {
  public:
    SettingsPanel(eng::World& world, PlayerSettings& settings, eng::ConfigFile& file)
        : world_(world), settings_(settings), file_(file) {}
    void see(const pic::Picture& shown) override { open_ = shown.settingsPanel; }
    /// The panel's controls while it is open with nothing asked over it (Row's order), or the
    /// keys page's (an action's each in rebindables()'s order, then Reset keys and Done).
    std::vector<Control> shown(const eng::UiScreen& screen) const override;
    void step(size_t index, int way) override;
    void setAt(size_t index, float along) override;
    bool covering() const override;
    bool key(const std::string& name) override;
    void back() override;
    int takeFocus() override { return std::exchange(focusWanted_, -1); }
    /// Shows a row for the resolution too, under the others (the platform has one).
    void offerResolution(bool on) { resolutionOffered_ = on; }
    /// The share drawn at now, in percent, shown beside Auto.
    void setResolutionNow(int percent) { resolutionNow_ = percent; }
    /// Draws the rows over `picture` (laid out on its screen) where it shows the panel; `focused`
    /// is the focused control or -1.
    void draw(ImDrawList* dl, const TypeSet& type, const eng::Words& words, const pic::Picture& picture,
              int focused) const;
    /// True once after each change: the window applies it (volumes, full screen).
    bool takeChanged() { return std::exchange(changed_, false); }

    static constexpr int kStep = 5;
    /// The controls in order; the language's sits beside the full-screen switch, on its row, the
    /// keys' beside the resolution's under them.
    enum Row : size_t { Music, Effects, FullScreen, Language, Keys, Resolution };
    /// The keys page's two buttons after the actions'.
    static size_t resetKeysControl();
    static size_t doneKeysControl() { return resetKeysControl() + 1; }
    /// The keys page is open; the action waiting for its key, or -1.
    bool keysOpen() const { return keysOpen_ && covering(); }
    int waiting() const { return waiting_; }

    /// What the keys page's line says now.
    struct Said {
        enum Kind {
            Guide,
            Waiting,
            Bound,
            Cancelled,
            Taken,
            MenusKey,
            WindowsOwn,
            NotAKey,
            ResetDone
        } kind = Guide;
        std::string row, key, other;
    };
    const Said& said() const { return said_; }

  private:
    void changed();
    void drawKeys(ImDrawList* dl, const TypeSet& type, const eng::Words& words, const eng::UiScreen& screen,
                  int focused) const;
    eng::World& world_;
    PlayerSettings& settings_;
    eng::ConfigFile& file_;
    /// The last picture seen shows the panel.
    bool open_ = false;
    bool changed_ = false;
    bool resolutionOffered_ = false;
    int resolutionNow_ = 100;
    bool keysOpen_ = false;
    int waiting_ = -1;
    int focusWanted_ = -1;
    Said said_;
};

} // namespace fe
