#pragma once
// The on-screen interface drawn with Dear ImGui's draw lists: the picture's elements in their
// rectangles, the running dialogue's box, and the advert overlay. Drawing only; the InputMapper
// answers the taps.
#include <string>
#include <unordered_map>

#include "engine/core/World.h"
#include "frontend/InputMapper.h"
#include "frontend/Notices.h"
#include "frontend/Type.h"

namespace fe {

class LevelPictures;
class SettingsPanel;

class Hud {
  public:
    explicit Hud(const TypeSet& type) : type_(type) {}
    /// Draws the picture's interface into ImGui's foreground for a screen of the InputMapper's size.
    void draw(eng::World& world, const pic::Picture& picture, const InputMapper& input);

    /// Where the level cards' pictures of their scenes come from (none: painted landscapes).
    void setLevelPictures(LevelPictures* pictures) { levels_ = pictures; }
    /// The settings' own rows, drawn over the panel they belong to.
    void setSettingsPanel(const SettingsPanel* panel) { settings_ = panel; }

    /// How far a changed count or balance is through its pulse: 1 as it changes, 0 when settled.
    static float pulse(double sinceChange);

  private:
    struct Count {
        std::string label;
        double changedAt = -1e9;
    };
    const TypeSet& type_;
    std::unordered_map<const eng::Widget*, Count> counts_;
    int scene_ = -1;
    Notices notices_;
    LevelPictures* levels_ = nullptr;
    const SettingsPanel* settings_ = nullptr;
};

} // namespace fe
