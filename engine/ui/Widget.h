#pragma once
// Screen layout shared by every interface element: a rectangle anchored to the screen.
// Sizes are in pixels of a 1280 x 720 reference screen; the window scales them.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

class Widget : public Behaviour {
  public:
    /// Anchor point on the screen, (0,0) bottom left, (1,1) top right.
    Vec3 anchor{0.5f, 0.5f, 0};
    /// Offset of the rectangle's centre from the anchor, in reference pixels.
    Vec3 offset;
    /// Width and height in reference pixels.
    Vec3 size{100, 40, 0};
    /// Higher draws on top.
    int layer = 0;

    /// Visible: enabled and its object active.
    bool visible() const { return isActiveAndEnabled(); }
    /// Centre in screen pixels for a screen of `screen` size.
    Vec2 screenCenter(Vec2 screen) const;
    Vec2 screenSize(Vec2 screen) const;
    /// True when a screen point (origin bottom left) falls inside the rectangle.
    bool contains(Vec2 point, Vec2 screen) const;

    template <class T> static void describeWidget(TypeBuilder<T>& t) {
        t.field("anchor", &T::anchor)
            .field("offset", &T::offset)
            .field("size", &T::size)
            .field("layer", &T::layer);
    }
};

} // namespace eng
