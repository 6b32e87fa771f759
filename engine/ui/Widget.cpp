/*
 * Turns an anchored rectangle into screen pixels, with one scale for both axes so that shapes keep
 * their proportions.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

namespace eng {

namespace {
// The smaller ratio wins: 1920 x 720 gives min(1.5, 1) = 1.
float scaleFor(Vec2 screen) {
    return std::min(screen.x / 1280.0f, screen.y / 720.0f);
}
} // namespace

Vec2 Widget::screenCenter(Vec2 screen) const {
    float s = scaleFor(screen);
    return {anchor.x * screen.x + offset.x * s, anchor.y * screen.y + offset.y * s};
}

Vec2 Widget::screenSize(Vec2 screen) const {
    float s = scaleFor(screen);
    return {size.x * s, size.y * s};
}

bool Widget::contains(Vec2 p, Vec2 screen) const {
    Vec2 c = screenCenter(screen), sz = screenSize(screen);
    return p.x >= c.x - sz.x / 2 && p.x <= c.x + sz.x / 2 && p.y >= c.y - sz.y / 2 && p.y <= c.y + sz.y / 2;
}

} // namespace eng
