#pragma once
// The screen an interface is laid out on, as the platform gives it: its size in pixels, how many
// pixels make one point (the desktop's scale, a browser's device pixel ratio), and the insets of
// its safe area in pixels (notches, rounded corners, a browser's bars). Layout never asks the
// platform: the window or the page passes this in, and headless tests make their own.
#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

/// Pixels kept clear at each edge of the screen.
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const Insets&) const = default;
};

struct UiScreen {
    /// The screen every widget's offsets and sizes are written for, in reference pixels.
    static constexpr Vec2 kReference{1280, 720};

    Vec2 size = kReference;
    /// Pixels per point: 1 on a plain desktop, 2 or 3 on a phone.
    float density = 1;
    Insets safe;

    constexpr UiScreen() = default;
    /// A screen of `size` pixels with no insets (a desktop window).
    constexpr UiScreen(Vec2 size_, float density_ = 1, Insets safe_ = {})
        : size(size_), density(density_), safe(safe_) {}
    constexpr UiScreen(float width, float height) : size(width, height) {}

    /// The safe area's corners and size, origin bottom left; at least a pixel each way, however
    /// large the insets.
    Vec2 safeMin() const {
        return {std::clamp(safe.left, 0.0f, size.x - 1), std::clamp(safe.bottom, 0.0f, size.y - 1)};
    }
    Vec2 safeMax() const {
        const Vec2 lo = safeMin();
        return {std::max(lo.x + 1, size.x - std::max(0.0f, safe.right)),
                std::max(lo.y + 1, size.y - std::max(0.0f, safe.top))};
    }
    Vec2 safeSize() const { return safeMax() - safeMin(); }
    /// Reference pixels to screen pixels: the reference screen fitted into the safe area, so
    /// every layout that fits it fits every shape, its edges' items moving out to the edges.
    float scale() const {
        const Vec2 s = safeSize();
        return std::min(s.x / kReference.x, s.y / kReference.y);
    }
    /// Taller than wide: a phone held upright.
    bool portrait() const { return size.y > size.x; }
    /// Screen pixels in points (CSS pixels in a browser).
    float points(float pixels) const { return pixels / std::max(density, 0.01f); }

    constexpr bool operator==(const UiScreen&) const = default;
};

} // namespace eng
