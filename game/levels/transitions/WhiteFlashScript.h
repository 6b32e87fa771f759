#pragma once
// Pulses the alpha of its overlay image up and down for as long as its object is active.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace game {

class WhiteFlashScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> wimage;
    /// The overlay's colour; its alpha climbs past 1 (up to 60) before it turns.
    eng::Color Value;
    /// True while the alpha rises.
    bool Flash = true;

    /// Alpha per second of game time, up and down.
    static constexpr float Speed = 10.0f;
    static constexpr float Top = 60.0f;
    static constexpr float Bottom = 1.0f;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<WhiteFlashScript>& t);
};

} // namespace game
