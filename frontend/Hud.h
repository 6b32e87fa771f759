#pragma once
// The on-screen interface drawn with Dear ImGui's draw lists: the picture's elements in their
// rectangles, the running dialogue's box, and the advert overlay. Drawing only; the InputMapper
// answers the taps.
#include "engine/core/World.h"
#include "frontend/InputMapper.h"

struct ImFont;

namespace fe {

class Hud {
  public:
    explicit Hud(ImFont* font) : font_(font) {}
    /// Draws the picture's interface into ImGui's foreground for a screen of the InputMapper's size.
    void draw(eng::World& world, const pic::Picture& picture, const InputMapper& input);

  private:
    ImFont* font_;
};

} // namespace fe
