#pragma once
// The on-screen stick: reports "Horizontal" and "Vertical" in -1..1; a switched-off stick reads 0.
#include "engine/ui/Widget.h"

namespace eng {

class Joystick : public Widget {
  public:
    /// Switched on or off by the game each frame.
    bool activated = true;
    /// How far the thumb may travel from the stick's centre, in reference pixels.
    float radius = 80;

    float Horizontal() const { return activated ? h_ : 0.0f; }
    float Vertical() const { return activated ? v_ : 0.0f; }
    /// Axis by name: "Horizontal" or "Vertical"; 0 for any other name.
    float axis(std::string_view name) const {
        return name == "Horizontal" ? Horizontal() : name == "Vertical" ? Vertical() : 0.0f;
    }
    /// Set by the input layer (touch, keys, scenario); clamped to the unit disc.
    void setInput(float h, float v);
    float rawHorizontal() const { return h_; }
    float rawVertical() const { return v_; }

    static void describe(TypeBuilder<Joystick>& t) {
        describeWidget(t);
        t.field("activated", &Joystick::activated).field("radius", &Joystick::radius);
    }

  private:
    float h_ = 0, v_ = 0;
};

} // namespace eng
