#include "engine/ui/Widget.h"

namespace eng {

Vec2 Widget::screenCenter(const UiScreen& screen) const {
    const float s = screen.scale();
    const Vec2 lo = screen.safeMin(), area = screen.safeSize();
    return {lo.x + anchor.x * area.x + offset.x * s, lo.y + anchor.y * area.y + offset.y * s};
}

Vec2 Widget::screenSize(const UiScreen& screen) const {
    const float s = screen.scale();
    return {size.x * s, size.y * s};
}

bool Widget::contains(Vec2 p, const UiScreen& screen) const {
    Vec2 c = screenCenter(screen), sz = screenSize(screen);
    return p.x >= c.x - sz.x / 2 && p.x <= c.x + sz.x / 2 && p.y >= c.y - sz.y / 2 && p.y <= c.y + sz.y / 2;
}

} // namespace eng
