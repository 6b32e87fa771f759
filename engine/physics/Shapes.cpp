/*
 * Reduces every shape to a footprint and tests overlap on that common form. Spheres and capsules
 * become a point with a radius, boxes a yawed rectangle without one, so the footprint test needs
 * just two cases: two rectangles, or at least one point. The shape-level overlaps converts both
 * sides on each call, while centerOf and withCenter work on the variant itself.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Footprint.h"

namespace eng {

namespace physics_detail {

Footprint footprintOf(const Shape& shape) {
    Footprint f;
    if (const auto* s = std::get_if<Sphere>(&shape)) {
        f.x = s->center.x;
        f.z = s->center.z;
        f.y0 = f.y1 = s->center.y;
        f.radius = s->radius;
    } else if (const auto* b = std::get_if<Box>(&shape)) {
        const float yaw = b->yawDegrees * kDegToRad;
        f.x = b->center.x;
        f.z = b->center.z;
        f.cos = std::cos(yaw);
        f.sin = std::sin(yaw);
        f.hx = b->halfExtents.x;
        f.hz = b->halfExtents.z;
        f.y0 = b->center.y - b->halfExtents.y;
        f.y1 = b->center.y + b->halfExtents.y;
    } else {
        const auto& c = std::get<Capsule>(shape);
        // Half the length of the segment between the caps. Radius 0.5 and height 2 give 0.5, so
        // the segment spans center.y ± 0.5 and the caps reach ± 1. The clamp keeps y0 from passing
        // y1 on a short capsule.
        const float half = std::max(0.0f, c.height * 0.5f - c.radius);
        f.x = c.center.x;
        f.z = c.center.z;
        f.y0 = c.center.y - half;
        f.y1 = c.center.y + half;
        f.radius = c.radius;
    }
    return f;
}

float verticalGap(const Footprint& a, const Footprint& b) {
    // For [0, 1] and [3, 4] the differences are -4 and 2, so the gap is 2. Both are negative when
    // the intervals overlap.
    return std::max(0.0f, std::max(a.y0 - b.y1, b.y0 - a.y1));
}

// Squared ground distance from a point to a rectangle (or point).
static float groundDistanceSq(float px, float pz, const Footprint& r) {
    const P2 l = r.toLocal(px - r.x, pz - r.z);
    // Inside the half extent the difference is negative and counts as 0, so a point within the
    // rectangle is at distance 0. With hx = hz = 0 this is the plain distance between points.
    const float qx = std::max(std::fabs(l.x) - r.hx, 0.0f);
    const float qz = std::max(std::fabs(l.z) - r.hz, 0.0f);
    return qx * qx + qz * qz;
}

// Separating axis test of two yawed rectangles on the ground plane.
static bool rectanglesOverlap(const Footprint& a, const Footprint& b) {
    const P2 axes[4] = {{a.cos, -a.sin}, {a.sin, a.cos}, {b.cos, -b.sin}, {b.sin, b.cos}};
    const float dx = b.x - a.x, dz = b.z - a.z;
    for (const P2& u : axes) {
        const float ra =
            a.hx * std::fabs(a.cos * u.x - a.sin * u.z) + a.hz * std::fabs(a.sin * u.x + a.cos * u.z);
        const float rb =
            b.hx * std::fabs(b.cos * u.x - b.sin * u.z) + b.hz * std::fabs(b.sin * u.x + b.cos * u.z);
        // ra and rb are the half widths of the rectangles projected on u. The strict comparison
        // lets touching count: half widths 1 and 2 with centers 3 apart do not separate.
        if (std::fabs(dx * u.x + dz * u.z) > ra + rb) return false;
    }
    return true;
}

bool overlaps(const Footprint& a, const Footprint& b) {
    if (a.isRect() && b.isRect()) {
        // Only boxes have a rectangle, and boxes have no rounding.
        return verticalGap(a, b) <= 0 && rectanglesOverlap(a, b);
    }
    // The rectangle, if there is one, has to be the last argument, since the other side is reduced
    // to its center point.
    const float ground = a.isRect() ? groundDistanceSq(b.x, b.z, a) : groundDistanceSq(a.x, a.z, b);
    const float gap = verticalGap(a, b);
    const float reach = a.radius + b.radius;
    // Ground distance 3 and vertical gap 4 make 9 + 16 = 25, which a combined radius of 5 just
    // reaches.
    return ground + gap * gap <= reach * reach;
}

Aabb boundsOf(const Footprint& f, float margin) {
    const float ac = std::fabs(f.cos), as = std::fabs(f.sin);
    // Half width of the turned rectangle along world x. At a yaw of 90 degrees the cosine is 0 and
    // the sine 1, leaving hz.
    const float ex = f.hx * ac + f.hz * as + f.radius + margin;
    const float ez = f.hx * as + f.hz * ac + f.radius + margin;
    const float ey = f.radius + margin;
    return {{f.x - ex, f.y0 - ey, f.z - ez}, {f.x + ex, f.y1 + ey, f.z + ez}};
}

} // namespace physics_detail

bool overlaps(const Shape& a, const Shape& b) {
    return physics_detail::overlaps(physics_detail::footprintOf(a), physics_detail::footprintOf(b));
}

Vec3 centerOf(const Shape& shape) {
    return std::visit([](const auto& s) { return s.center; }, shape);
}

Shape withCenter(const Shape& shape, Vec3 center) {
    return std::visit(
        [center](auto s) -> Shape {
            s.center = center;
            return s;
        },
        shape);
}

} // namespace eng
