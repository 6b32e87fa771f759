#include "frontend/view/EditMarks.h"

#include <cmath>

namespace fe {

using eng::Color;
using eng::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

/// A knob's half width for a point of the world: about a seventieth of the view's height.
float knobAt(const ViewFrame& f, Vec3 p) {
    const float depth = std::max(0.5f, (p - f.eye).dot(f.rotation.forward()));
    return 0.014f * 2 * depth * std::tan(f.fieldOfView * 0.5f * eng::kDegToRad);
}

/// A square rod from a to b, `thick` wide.
Solid rod(Vec3 a, Vec3 b, float thick, Color c) {
    const Vec3 d = b - a;
    const float len = d.length();
    const eng::Quat q = len > 1e-5f ? eng::Quat::lookRotation(d) : eng::Quat{};
    return {Mesh::Cube,
            Mat4::translation((a + b) * 0.5f) * Mat4::rotation(q) * Mat4::scale({thick, thick, len}), c,
            true};
}

Solid ball(Vec3 at, float r, Color c) {
    return {Mesh::Sphere, Mat4::translation(at) * Mat4::scale({2 * r, 2 * r, 2 * r}), c, true};
}

Solid cube(Vec3 at, float r, Color c) {
    return {Mesh::Cube, Mat4::translation(at) * Mat4::scale({2 * r, 2 * r, 2 * r}), c, true};
}

/// A ring lying flat about `centre`, of rods.
void ring(ViewFrame& f, Vec3 centre, float radius, float thick, Color c) {
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        f.marks.push_back(rod(centre + Vec3{std::sin(a0) * radius, 0, std::cos(a0) * radius},
                              centre + Vec3{std::sin(a1) * radius, 0, std::cos(a1) * radius}, thick, c));
    }
}

/// `c` taken `share` of the way to white.
Color whiter(Color c, float share) {
    const float k = 1 - share;
    return {share + k * c.r, share + k * c.g, share + k * c.b, 1};
}

Color plainColor(const ed::Handle& h) {
    switch (h.kind) {
    case ed::Handle::Place:
        return {1, 0.85f, 0.15f, 1};
    case ed::Handle::Axis:
        return std::fabs(h.axis.x) > 0.5f   ? Color{0.95f, 0.2f, 0.2f, 1}
               : std::fabs(h.axis.y) > 0.5f ? Color{0.25f, 0.9f, 0.25f, 1}
                                            : Color{0.25f, 0.45f, 1, 1};
    case ed::Handle::Turn:
        return {1, 0.6f, 0.1f, 1};
    case ed::Handle::Scale:
        return {0.2f, 0.9f, 0.9f, 1};
    case ed::Handle::Radius:
        return {0.3f, 1, 0.45f, 1};
    case ed::Handle::Width:
    case ed::Handle::Depth:
        return {0.95f, 0.35f, 0.95f, 1};
    case ed::Handle::Point:
        return {0.5f, 0.75f, 1, 1};
    }
    return {1, 1, 1, 1};
}

} // namespace

Color handleColor(const ed::Handle& h, HandleLight light) {
    const Color c = plainColor(h);
    return light == HandleLight::Held      ? whiter(c, 0.6f)
           : light == HandleLight::Hovered ? whiter(c, 0.45f)
                                           : c;
}

void addEditMarks(const EditMarks& m, ViewFrame& f) {
    for (const auto& chain : m.chains)
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            const Vec3 lift{0, 0.1f, 0};
            f.marks.push_back(
                rod(chain[i] + lift, chain[i + 1] + lift, knobAt(f, chain[i]) * 0.35f, {0.35f, 0.55f, 1, 1}));
        }
    for (size_t i = 0; i < m.handles.size(); ++i) {
        const ed::Handle& h = m.handles[i];
        const int at = static_cast<int>(i);
        const Color c = handleColor(h, at == m.held      ? HandleLight::Held
                                       : at == m.hovered ? HandleLight::Hovered
                                                         : HandleLight::Plain);
        const float k = knobAt(f, h.at);
        switch (h.kind) {
        case ed::Handle::Place:
            f.marks.push_back(ball(h.at, k * 1.3f, c));
            break;
        case ed::Handle::Axis:
            f.marks.push_back(rod(h.origin, h.at, k * 0.4f, c));
            f.marks.push_back(cube(h.at, k, c));
            break;
        case ed::Handle::Turn: {
            const Vec3 d = h.at - h.origin;
            ring(f, h.origin, std::sqrt(d.x * d.x + d.z * d.z), k * 0.35f, c);
            f.marks.push_back(ball(h.at, k * 1.2f, c));
            break;
        }
        case ed::Handle::Scale:
            f.marks.push_back(rod(h.origin, h.at, k * 0.4f, c));
            f.marks.push_back(cube(h.at, k * 1.2f, c));
            break;
        case ed::Handle::Radius: {
            const Vec3 centre{h.origin.x, h.at.y, h.origin.z};
            const Vec3 d = h.at - centre;
            ring(f, centre, std::sqrt(d.x * d.x + d.z * d.z), k * 0.3f, c);
            f.marks.push_back(ball(h.at, k, c));
            break;
        }
        case ed::Handle::Width:
        case ed::Handle::Depth:
            f.marks.push_back(cube(h.at, k, c));
            break;
        case ed::Handle::Point:
            f.marks.push_back(ball(h.at, k, c));
            break;
        }
    }
}

} // namespace fe
