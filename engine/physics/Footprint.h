#pragma once
// Internal to the physics module. Every shape is a point or a yawed rectangle on the ground
// plane, times a vertical interval, grown by a radius. Distances between such products split
// into a ground part and a vertical part, which is what makes the tests exact.
#include "engine/physics/Shapes.h"

namespace eng::physics_detail {

/// Ground-plane vector (x, z).
struct P2 {
    float x = 0, z = 0;
};

/// Axis-aligned bounds in world space.
struct Aabb {
    Vec3 min, max;
};

/// A shape as (point or rectangle on XZ) x [y0, y1], grown by `radius`.
struct Footprint {
    float x = 0, z = 0;     ///< ground center
    float cos = 1, sin = 0; ///< yaw; local x axis is (cos, -sin), local z axis is (sin, cos)
    float hx = 0, hz = 0;   ///< rectangle half extents; both 0 for a point
    float y0 = 0, y1 = 0;   ///< vertical interval
    float radius = 0;       ///< rounding added all around
    bool isRect() const { return hx > 0 || hz > 0; }
    /// World ground offset (dx, dz) expressed in the rectangle's own frame.
    P2 toLocal(float dx, float dz) const { return {dx * cos - dz * sin, dx * sin + dz * cos}; }
    /// Local ground direction expressed in world axes.
    P2 toWorld(P2 l) const { return {l.x * cos + l.z * sin, -l.x * sin + l.z * cos}; }
};

/// The footprint of a shape.
Footprint footprintOf(const Shape& shape);

/// True when the two footprints share a point (touching counts).
bool overlaps(const Footprint& a, const Footprint& b);

/// Gap between the vertical intervals, 0 when they overlap.
float verticalGap(const Footprint& a, const Footprint& b);

/// World bounds of a footprint, grown by `margin`.
Aabb boundsOf(const Footprint& f, float margin);

} // namespace eng::physics_detail
