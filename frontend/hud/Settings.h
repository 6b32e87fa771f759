#pragma once
// The player's own settings, kept in the save under keys of their own beside the game's:
// music and effects volume (0 to 100) and full screen. The window applies them; the main menu's
// settings panel changes them.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "frontend/input/InputMapper.h"

struct ImDrawList;

namespace eng {
class Store;
class World;
} // namespace eng

namespace fe {

class TypeSet;

struct PlayerSettings {
    static constexpr const char* kMusicKey = "Settings.MusicVolume";
    static constexpr const char* kEffectsKey = "Settings.EffectsVolume";
    static constexpr const char* kFullScreenKey = "Settings.FullScreen";

    int music = 70, effects = 100;
    bool fullScreen = false;

    /// The saved settings; a key never written keeps its default, a value out of range is
    /// brought into it.
    static PlayerSettings load(const eng::Store& store);
    void save(eng::Store& store) const;
    /// An erase of progress deletes every key of the game but keeps these.
    static void keepThroughErase(eng::Store& store);
    bool operator==(const PlayerSettings&) const = default;
};

/// The settings panel's own rows under the main menu's screens: the music and effects sliders
/// and the full-screen box, drawn like the rest of the interface. Keys and the pad reach them
/// through the InputMapper's focus (left and right move a slider by a step), a tap or a drag
/// sets them; each change is kept in the save at once.
class SettingsPanel : public OwnControls {
  public:
    SettingsPanel(eng::World& world, PlayerSettings& settings) : world_(world), settings_(settings) {}
    /// The three controls while the settings panel is open with nothing asked over it.
    std::vector<Control> shown(eng::Vec2 screen) const override;
    void step(size_t index, int way) override;
    void setAt(size_t index, float along) override;
    /// Draws the rows; `focused` is the focused control or -1.
    void draw(ImDrawList* dl, const TypeSet& type, eng::Vec2 screen, int focused) const;
    /// True once after each change: the window applies it (volumes, full screen).
    bool takeChanged() { return std::exchange(changed_, false); }

    static constexpr int kStep = 5;
    enum Row : size_t { Music, Effects, FullScreen };

  private:
    void changed();
    eng::World& world_;
    PlayerSettings& settings_;
    bool changed_ = false;
};

} // namespace fe
