#pragma once
// Screen layout shared by every interface element: a rectangle anchored to the screen's safe
// area. Offsets and sizes are in pixels of a 1280 x 720 reference screen, scaled so that the
// reference screen fits the safe area (UiScreen::scale): what is anchored to an edge or a corner
// keeps to it on every shape, and what is anchored to the middle stays there.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/UiScreen.h"

namespace eng {

class Widget : public Behaviour {
  public:
    /// Anchor point in the safe area, (0,0) bottom left, (1,1) top right.
    Vec3 anchor{0.5f, 0.5f, 0};
    /// Offset of the rectangle's centre from the anchor, in reference pixels.
    Vec3 offset;
    /// Width and height in reference pixels.
    Vec3 size{100, 40, 0};
    /// Higher draws on top.
    int layer = 0;

    /// Visible: enabled and its object active.
    bool visible() const { return isActiveAndEnabled(); }
    /// Centre in screen pixels (origin bottom left) on `screen`; a plain size has no insets.
    Vec2 screenCenter(const UiScreen& screen) const;
    Vec2 screenSize(const UiScreen& screen) const;
    /// True when a screen point (origin bottom left) falls inside the rectangle.
    bool contains(Vec2 point, const UiScreen& screen) const;

    template <class T> static void describeWidget(TypeBuilder<T>& t) {
        t.field("anchor", &T::anchor)
            .field("offset", &T::offset)
            .field("size", &T::size)
            .field("layer", &T::layer);
    }
};

} // namespace eng
