#pragma once
// The on-screen stick: reports "Horizontal" and "Vertical" in -1..1; a switched-off stick reads 0,
// and so does one that is not on screen (hidden with its layer, or disabled).
#include "engine/ui/Widget.h"

namespace eng {

class Joystick : public Widget {
  public:
    /// Switched on or off by the game each frame.
    bool activated = true;
    /// How far the thumb may travel from the stick's centre, in reference pixels.
    float radius = 80;

    float Horizontal() const { return live() ? h_ : 0.0f; }
    float Vertical() const { return live() ? v_ : 0.0f; }
    /// Axis by name: "Horizontal" or "Vertical"; 0 for any other name.
    float axis(std::string_view name) const {
        return name == "Horizontal" ? Horizontal() : name == "Vertical" ? Vertical() : 0.0f;
    }
    /// Set by the input layer (touch, keys, scenario); clamped to the unit disc.
    void setInput(float h, float v);
    float rawHorizontal() const { return h_; }
    float rawVertical() const { return v_; }

    /// A stick that leaves the screen lets go of its thumb: back on screen, it rests.
    void onDisabled() override { h_ = v_ = 0; }

    static void describe(TypeBuilder<Joystick>& t) {
        describeWidget(t);
        t.field("activated", &Joystick::activated).field("radius", &Joystick::radius);
    }

  private:
    bool live() const { return activated && isActiveAndEnabled(); }
    float h_ = 0, v_ = 0;
};

} // namespace eng
