#pragma once
// The on-screen interface drawn with Dear ImGui's draw lists: every visible engine widget laid
// out from its anchored rectangle, the running dialogue's box, and the advert overlay. Drawing
// only; the InputMapper answers the taps.
#include "engine/core/World.h"
#include "frontend/InputMapper.h"

struct ImFont;

namespace fe {

class Hud {
  public:
    explicit Hud(ImFont* font) : font_(font) {}
    /// Draws into ImGui's foreground for a screen of the InputMapper's size.
    void draw(eng::World& world, const InputMapper& input);

  private:
    ImFont* font_;
};

} // namespace fe
