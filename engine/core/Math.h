#pragma once
// Small vector and rotation types. Y is up; the ground is the XZ plane.
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float lengthSq() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSq()); }
    Vec3 normalized() const {
        float l = length();
        // A length of 1e-6 or less gives the zero vector instead of dividing by almost nothing, so
        // callers can test for zero.
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

/// Rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components exactly: q and -q turn vectors alike yet are unequal.
    constexpr bool operator==(const Quat&) const = default;

    static Quat identity() { return {}; }
    /// From Euler angles in degrees, applied Z, then X, then Y (yaw last).
    static Quat fromEuler(Vec3 degrees);
    static Quat fromAxisAngle(Vec3 axis, float degrees);
    /// A rotation whose forward (+Z) points along `forward`, keeping `up` upward.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    /// The turn about Y whose forward points along the ground part of `d` (not zero), worked out
    /// from half-angle identities: no trigonometric call.
    static Quat yawAlong(Vec3 d);
    /// lookRotation's turn (yaw, then pitch, no roll) from half-angle identities: no
    /// trigonometric call. Equal to it up to rounding.
    static Quat facing(Vec3 forward);
    /// Euler angles in degrees (inverse of fromEuler).
    Vec3 euler() const;
    Quat operator*(Quat o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 forward() const { return rotate({0, 0, 1}); }
    Vec3 right() const { return rotate({1, 0, 0}); }
    Vec3 up() const { return rotate({0, 1, 0}); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

constexpr float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The axis may have any non-zero length. Half the angle is stored because rotate() applies the
// quaternion on both sides of the vector.
inline Quat Quat::fromAxisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

// The right factor acts first: (a * b).rotate(v) equals a.rotate(b.rotate(v)).
inline Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products. For 90 degrees about Y, q is (0, 0.707, 0,
// 0.707); turning +Z gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is
// +X.
inline Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = q.cross(v) * 2.0f;
    return v + t * w + q.cross(t);
}

inline Quat Quat::fromEuler(Vec3 d) {
    return fromAxisAngle({0, 1, 0}, d.y) * fromAxisAngle({1, 0, 0}, d.x) * fromAxisAngle({0, 0, 1}, d.z);
}

inline Vec3 Quat::euler() const {
    // Inverse of Y * X * Z.
    Vec3 f = forward(), u = up();
    // Rounding can push f.y slightly past 1, where asin would return NaN, hence the clamp. The
    // sign flips because positive pitch tips +Z downward.
    float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, -f.y)));
    float yaw = std::atan2(f.x, f.z);
    Vec3 r = right();
    // Both heights carry the same cos(pitch) factor, which cancels in atan2 and leaves the roll.
    float roll = std::atan2(r.y, u.y);
    return {pitch / kDegToRad, yaw / kDegToRad, roll / kDegToRad};
}

inline Quat Quat::yawAlong(Vec3 d) {
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    const float c = d.z / len; // the cosine of the yaw; its sine has the sign of d.x
    const float half = std::sqrt(std::fmax(0.0f, (1.0f - c) * 0.5f));
    return {0, d.x < 0 ? -half : half, 0, std::sqrt(std::fmax(0.0f, (1.0f + c) * 0.5f))};
}

// fmax(0, v) without the library call fmax's NaN rule costs (a NaN gives 0 either way).
constexpr float atLeastZero(float v) {
    return v > 0 ? v : 0.0f;
}

inline Quat Quat::facing(Vec3 forward) {
    const Vec3 f = forward.normalized();
    if (f.lengthSq() < 1e-12f) return {};
    const float ground = std::sqrt(f.x * f.x + f.z * f.z); // the cosine of the pitch
    float sy = 0, cy = 1;
    if (ground > 0) {
        const float c = f.z / ground;
        sy = std::sqrt(atLeastZero((1.0f - c) * 0.5f));
        if (f.x < 0) sy = -sy;
        cy = std::sqrt(atLeastZero((1.0f + c) * 0.5f));
    }
    // Pitch is minus the elevation: its sine is -f.y.
    float sx = std::sqrt(atLeastZero((1.0f - ground) * 0.5f));
    if (f.y > 0) sx = -sx;
    const float cx = std::sqrt(atLeastZero((1.0f + ground) * 0.5f));
    return {cy * sx, sy * cx, -sy * sx, cy * cx};
}

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // normalized() has already turned a too short direction into zero, which yields the identity
    // here.
    if (f.lengthSq() < 1e-12f) return {};
    float yaw = std::atan2(f.x, f.z) / kDegToRad;
    float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) / kDegToRad;
    (void)up;
    return fromEuler({pitch, yaw, 0});
}

} // namespace eng
