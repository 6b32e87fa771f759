#pragma once
// The player's own settings, kept in the save under keys of their own beside the game's:
// music and effects volume (0 to 100) and full screen. The window applies them; the main menu's
// settings panel changes them.
#include "engine/core/Math.h"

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
    bool operator==(const PlayerSettings&) const = default;
};

/// Draws the volume sliders and the full-screen box while the main menu's settings panel is
/// open; true when the player changed one.
bool drawSettingsControls(eng::World& world, PlayerSettings& settings, eng::Vec2 screen, const TypeSet& type);

} // namespace fe
