#pragma once
// The interface's one drawing helper: Dear ImGui's draw list seen through a box, so a drawing
// gives its points in its own units (0..1 across a painted card, engine pixels with y up for the
// HUD) and fades as a whole. Roundings, strokes and radii are in the same units, scaled by the
// box's shorter side. The HUD's text goes through it too, at the type's baked sizes.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace fe {

class TypeSet;

/// A colour of a painted piece, shaded brighter or darker as it is drawn.
struct Ink {
    float r, g, b;
};

struct Brush {
    ImDrawList* dl = nullptr;
    /// Where the drawing's (0, 0) lies, in window pixels, and how many pixels one unit is along
    /// each axis (a negative y counts up from the bottom).
    ImVec2 origin{0, 0}, scale{1, 1};
    float alpha = 1;
    /// For text: the faces baked for the screen.
    const TypeSet* type = nullptr;

    /// The HUD's brush: engine pixels, origin bottom left, on a screen `height` pixels tall.
    static Brush screen(ImDrawList* dl, float height, const TypeSet& type) {
        return {dl, {0, height}, {1, -1}, 1, &type};
    }

    ImVec2 at(float x, float y) const { return {origin.x + x * scale.x, origin.y + y * scale.y}; }
    ImVec2 at(eng::Vec2 p) const { return at(p.x, p.y); }
    float side() const { return std::min(std::fabs(scale.x), std::fabs(scale.y)); }

    ImU32 col(Ink c, float shade = 1, float a = 1) const { return col(ImVec4{c.r, c.g, c.b, a}, shade); }
    ImU32 col(ImVec4 c, float shade = 1) const {
        return ImGui::ColorConvertFloat4ToU32({std::min(1.0f, c.x * shade), std::min(1.0f, c.y * shade),
                                               std::min(1.0f, c.z * shade), c.w * alpha});
    }
    ImU32 col(int r, int g, int b, float a = 1) const {
        return IM_COL32(r, g, b, static_cast<int>(255 * std::clamp(a * alpha, 0.0f, 1.0f)));
    }

    void rect(float x0, float y0, float x1, float y1, ImU32 c, float round = 0) const {
        dl->AddRectFilled(at(x0, y0), at(x1, y1), c, round * side());
    }
    void frame(float x0, float y0, float x1, float y1, ImU32 c, float round, float thick) const {
        dl->AddRect(at(x0, y0), at(x1, y1), c, round * side(), 0, thick * side());
    }
    /// A rectangle by its centre and size.
    void box(eng::Vec2 c, eng::Vec2 s, ImU32 col, float round = 0) const {
        auto [lo, hi] = corners(c, s);
        dl->AddRectFilled(lo, hi, col, round * side());
    }
    void frame(eng::Vec2 c, eng::Vec2 s, ImU32 col, float round, float thick) const {
        auto [lo, hi] = corners(c, s);
        dl->AddRect(lo, hi, col, round * side(), 0, thick * side());
    }
    void tri(float ax, float ay, float bx, float by, float cx, float cy, ImU32 c) const {
        dl->AddTriangleFilled(at(ax, ay), at(bx, by), at(cx, cy), c);
    }
    void line(float x0, float y0, float x1, float y1, ImU32 c, float thick) const {
        dl->AddLine(at(x0, y0), at(x1, y1), c, thick * side());
    }
    void circle(float x, float y, float r, ImU32 c) const {
        dl->AddCircleFilled(at(x, y), r * side(), c, 48);
    }
    void poly(std::initializer_list<ImVec2> points, ImU32 c) const {
        ImVec2 pts[16];
        int n = 0;
        for (ImVec2 p : points)
            pts[n++] = at(p.x, p.y);
        dl->AddConvexPolyFilled(pts, n, c);
    }
    void outline(std::initializer_list<ImVec2> points, ImU32 c, float thick) const {
        ImVec2 pts[16];
        int n = 0;
        for (ImVec2 p : points)
            pts[n++] = at(p.x, p.y);
        dl->AddPolyline(pts, n, c, ImDrawFlags_Closed, thick * side());
    }
    /// An ellipse round a point in window pixels, `r` pixels across each way; filled when `thick` is 0.
    void ellipse(ImVec2 c, ImVec2 r, ImU32 colour, float thick = 0) const {
        ImVec2 pts[32];
        for (int i = 0; i < 32; ++i) {
            const float a = i * 6.2831853f / 32;
            pts[i] = {c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y};
        }
        if (thick > 0)
            dl->AddPolyline(pts, 32, colour, ImDrawFlags_Closed, thick);
        else
            dl->AddConvexPolyFilled(pts, 32, colour);
    }
    /// A ridge from left to right through the heights given, filled down to `base`.
    void ridge(const float* heights, int n, float base, ImU32 c) const {
        // Without the fill's soft edge the strips meet without a seam.
        const ImDrawListFlags flags = dl->Flags;
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
        for (int i = 0; i + 1 < n; ++i) {
            float x0 = float(i) / (n - 1), x1 = float(i + 1) / (n - 1);
            ImVec2 q[4] = {at(x0, heights[i]), at(x1, heights[i + 1]), at(x1, base), at(x0, base)};
            dl->AddConvexPolyFilled(q, 4, c);
        }
        dl->Flags = flags;
    }

    /// Told of every text the interface draws (tests read what the screen says); changes nothing.
    static inline std::function<void(std::string_view)> shown;

    // Text, with the brush's faces.
    /// Centred in a box, at the largest baked size up to `size` that fits it.
    void text(const std::string& s, eng::Vec2 centre, float size, ImU32 col, eng::Vec2 box) const;
    /// From its top left corner (window pixels) at a baked size; returns its height.
    float textAt(const std::string& s, ImVec2 topLeft, float size, ImU32 col, float wrap = 0) const;
    ImVec2 measure(const std::string& s, float size) const;

  private:
    std::pair<ImVec2, ImVec2> corners(eng::Vec2 c, eng::Vec2 s) const {
        const ImVec2 a = at(c.x - s.x / 2, c.y + s.y / 2), b = at(c.x + s.x / 2, c.y - s.y / 2);
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

} // namespace fe
