#pragma once
// Collision shapes in world space. Everything stands upright on the XZ ground plane:
// boxes turn only about Y and capsules are vertical, which keeps every test exact and cheap.
#include <variant>

#include "engine/core/Math.h"

namespace eng {

/// A ball.
struct Sphere {
    Vec3 center;
    float radius = 0.5f; ///< non-negative
};

/// An upright box turned by `yawDegrees` about Y (same sense as Quat::fromEuler({0, yaw, 0})).
struct Box {
    Vec3 center;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f}; ///< non-negative, in the box's own frame
    float yawDegrees = 0;
};

/// A vertical capsule: a vertical segment grown by `radius`. `height` is the full height,
/// end caps included; a height below 2 * radius makes it a sphere.
struct Capsule {
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
};

/// Any collision shape.
using Shape = std::variant<Sphere, Box, Capsule>;

/// True when the two shapes share at least one point. Touching counts as overlapping.
bool overlaps(const Shape& a, const Shape& b);

/// The center of a shape.
Vec3 centerOf(const Shape& shape);

/// The same shape moved so that its center is `center`.
Shape withCenter(const Shape& shape, Vec3 center);

} // namespace eng
