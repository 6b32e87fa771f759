#pragma once
// The on-screen interface drawn with Dear ImGui's draw lists: the picture's elements in their
// rectangles, the running dialogue's box, the notices and the advert overlay. It draws from the
// frame's picture and events alone, never from the world; the InputMapper answers the taps.
#include <string>
#include <unordered_map>

#include "frontend/hud/Notices.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/EventLog.h"

namespace eng {
class Words;
}

namespace fe {

class LevelThumbnails;
class SettingsPanel;

class Hud {
  public:
    explicit Hud(const TypeSet& type) : type_(type) {}
    /// Draws the picture's interface into ImGui's foreground for a screen of the InputMapper's
    /// size, with the frame's events; `now` is the window's clock (seconds), for pulses.
    void draw(const pic::Picture& picture, const pic::EventLog& events, const InputMapper& input, double now);

    /// Where the level cards' thumbnails of their scenes come from (none: painted landscapes).
    void setLevelThumbnails(LevelThumbnails* thumbnails) { levels_ = thumbnails; }
    /// What the interface's own words are, in the player's language (none: their keys).
    void setWords(const eng::Words* words) { words_ = words; }
    /// The settings' own rows, drawn over the panel they belong to.
    void setSettingsPanel(const SettingsPanel* panel) { settings_ = panel; }

    /// The last plain, not see-through picture over the whole screen, if any: everything before
    /// it is hidden, so the window clears to its colour and draws from the one after it.
    static const pic::Element* backdrop(const pic::Picture& picture, eng::Vec2 screen);
    /// Whether draw() starts after the backdrop (the screen was cleared to its colour).
    void setBackdropCleared(bool cleared) { backdropCleared_ = cleared; }

    /// How far a changed count or balance is through its pulse: 1 as it changes, 0 when settled.
    static float pulse(double sinceChange);

  private:
    struct Count {
        std::string label;
        double changedAt = -1e9;
    };
    const TypeSet& type_;
    std::unordered_map<const eng::Widget*, Count> counts_;
    Notices notices_;
    LevelThumbnails* levels_ = nullptr;
    const SettingsPanel* settings_ = nullptr;
    const eng::Words* words_ = nullptr;
    bool backdropCleared_ = false;
};

} // namespace fe
