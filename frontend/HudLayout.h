#pragma once
// Where the window's own interface sits (dialogue box, advert overlay), shared by drawing and by
// input so a tap lands where the eye sees it. Screen pixels, origin bottom left like the engine's.
#include <algorithm>

#include "engine/core/Math.h"
#include "frontend/picture/Picture.h"

namespace fe {

using pic::Rect;
using pic::uiScale;

inline Rect dialogueBoxRect(eng::Vec2 screen) {
    float s = uiScale(screen);
    float w = std::min(screen.x * 0.86f, 980 * s), h = 170 * s;
    float x = (screen.x - w) / 2, y = 24 * s;
    return {{x, y}, {x + w, y + h}};
}

inline Rect adSkipRect(eng::Vec2 screen) {
    float s = uiScale(screen);
    return {{screen.x - 200 * s, screen.y - 90 * s}, {screen.x - 30 * s, screen.y - 30 * s}};
}

} // namespace fe
