#pragma once
// Column-major 4x4 matrices for the window's drawing (OpenGL layout).
#include <cmath>

#include "engine/core/Math.h"

namespace fe {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    eng::Vec3 transformPoint(eng::Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    /// x, y, z, w of a projected point.
    void project(eng::Vec3 p, float out[4]) const {
        for (int r = 0; r < 4; ++r)
            out[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    }

    static Mat4 translation(eng::Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(eng::Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(eng::Quat q) {
        Mat4 r;
        eng::Vec3 x = q.rotate({1, 0, 0}), y = q.rotate({0, 1, 0}), z = q.rotate({0, 0, 1});
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        return r;
    }
    /// Position, rotation and scale, applied scale first.
    static Mat4 trs(eng::Vec3 t, eng::Quat q, eng::Vec3 s) { return translation(t) * rotation(q) * scale(s); }

    /// The view of a camera at `eye` turned by `q`. The game looks down its +Z; OpenGL looks down
    /// -Z, so Z is mirrored (right stays right, up stays up).
    static Mat4 view(eng::Vec3 eye, eng::Quat q) {
        Mat4 inv = rotation(q.inverse()) * translation(-eye);
        Mat4 flip = scale({1, 1, -1});
        return flip * inv;
    }
    /// OpenGL perspective with a vertical field of view in degrees.
    static Mat4 perspective(float fovDegrees, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovDegrees * eng::kDegToRad * 0.5f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }
};

} // namespace fe
