#pragma once
// The player's own settings: music and effects volume (0 to 100) and full screen, kept in a file
// of their own apart from the save ($XDG_CONFIG_HOME/rodaz/settings.json), so erasing progress
// never touches them. The window applies them; the main menu's settings panel changes them.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "frontend/input/InputMapper.h"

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
    /// Where the window last stood and its size in pixels (0 wide: never kept).
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Place&) const = default;
    } window;

    /// The kept settings; a key never written keeps its default, a value out of range is
    /// brought into it, one of another kind is told to `log` (when given) and left at its default.
    static PlayerSettings load(const eng::ConfigFile& file, eng::Log* log = nullptr);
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

/// The settings panel's own rows under the main menu's screens: the music and effects sliders
/// and the full-screen box, drawn like the rest of the interface. Keys and the pad reach them
/// through the InputMapper's focus (left and right move a slider by a step), a tap or a drag
/// sets them; each change is kept in the save at once.
class SettingsPanel : public OwnControls {
  public:
    SettingsPanel(eng::World& world, PlayerSettings& settings, eng::ConfigFile& file)
        : world_(world), settings_(settings), file_(file) {}
    /// The three controls while the settings panel is open with nothing asked over it.
    std::vector<Control> shown(const eng::UiScreen& screen) const override;
    void step(size_t index, int way) override;
    void setAt(size_t index, float along) override;
    /// Shows a row for the resolution too, under the others (the platform has one).
    void offerResolution(bool on) { resolutionOffered_ = on; }
    /// The share drawn at now, in percent, shown beside Auto.
    void setResolutionNow(int percent) { resolutionNow_ = percent; }
    /// Draws the rows; `focused` is the focused control or -1.
    void draw(ImDrawList* dl, const TypeSet& type, const eng::Words& words, const eng::UiScreen& screen,
              int focused) const;
    /// True once after each change: the window applies it (volumes, full screen).
    bool takeChanged() { return std::exchange(changed_, false); }

    static constexpr int kStep = 5;
    /// The controls in order; the language's sits beside the full-screen switch, on its row.
    enum Row : size_t { Music, Effects, FullScreen, Language, Resolution };

  private:
    void changed();
    eng::World& world_;
    PlayerSettings& settings_;
    eng::ConfigFile& file_;
    bool changed_ = false;
    bool resolutionOffered_ = false;
    int resolutionNow_ = 100;
};

} // namespace fe
