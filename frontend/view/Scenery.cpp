#include "frontend/view/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fe {

using eng::Color;
using eng::Quat;
using eng::Vec3;

namespace {

/// A steady number from a place: the same cell always gives the same marks.
uint32_t hashOf(int a, int b, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (int v : {a, b}) {
        h = (h ^ static_cast<uint32_t>(v)) * 16777619u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
    }
    return h;
}

/// 0..1 from a hash and which of its draws.
float draw(uint32_t h, int which) {
    uint32_t x = h + static_cast<uint32_t>(which) * 0x9e3779b9u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}

Mat4 turn(float degrees) {
    return Mat4::rotation(Quat::fromAxisAngle({0, 1, 0}, degrees));
}

constexpr float kCell = 2.5f; // metres between the ground's marks

} // namespace

void addGroundMarks(const pic::Figure& g, Vec3 eye, ViewFrame& out, float reach) {
    const Quat q = Quat::fromAxisAngle({0, 1, 0}, g.yaw);
    const Vec3 top{g.center.x, g.center.y + g.size.y / 2, g.center.z};
    const Vec3 local = q.inverse().rotate(eye - top);
    const float hx = g.size.x / 2, hz = g.size.z / 2;
    // A green floor is grass and gets tufts; any other is paved and gets pebbles.
    const bool grass = g.color.g > g.color.r * 1.08f && g.color.g > g.color.b * 1.08f;
    const int x0 = static_cast<int>(std::floor((std::max(-hx, local.x - reach) + hx) / kCell));
    const int x1 = static_cast<int>(std::floor((std::min(hx, local.x + reach) + hx) / kCell));
    const int z0 = static_cast<int>(std::floor((std::max(-hz, local.z - reach) + hz) / kCell));
    const int z1 = static_cast<int>(std::floor((std::min(hz, local.z + reach) + hz) / kCell));
    for (int ix = x0; ix <= x1; ++ix)
        for (int iz = z0; iz <= z1; ++iz) {
            const float cx = -hx + (ix + 0.5f) * kCell, cz = -hz + (iz + 0.5f) * kCell;
            const float dx = cx - local.x, dz = cz - local.z;
            if (dx * dx + dz * dz > reach * reach) continue;
            // Seeded by where the cell lies in the world, not by the floor it belongs to.
            const Vec3 w = top + q.rotate({cx, 0, cz});
            const uint32_t h = hashOf(static_cast<int>(std::floor(w.x / kCell)),
                                      static_cast<int>(std::floor(w.z / kCell)), 0x51ed);
            const float kind = draw(h, 0);
            // Somewhere in the cell, kept off the floor's edge.
            const float px = std::clamp(cx + (draw(h, 1) - 0.5f) * kCell * 0.7f, -hx + 0.5f, hx - 0.5f);
            const float pz = std::clamp(cz + (draw(h, 2) - 0.5f) * kCell * 0.7f, -hz + 0.5f, hz - 0.5f);
            const Vec3 at = top + q.rotate({px, 0, pz});
            const float yaw = g.yaw + draw(h, 3) * 180;
            if (kind < 0.42f) { // a flagstone, a little darker or lighter than the floor
                const float k = draw(h, 4) < 0.7f ? 0.8f + 0.08f * draw(h, 5) : 1.1f + 0.06f * draw(h, 5);
                const Vec3 size{0.7f + 0.6f * draw(h, 6), 0.03f, 0.5f + 0.5f * draw(h, 7)};
                out.solids.push_back(
                    {Mesh::Cube, Mat4::translation(at + Vec3{0, 0.012f, 0}) * turn(yaw) * Mat4::scale(size),
                     shade(g.color, k), true});
            } else if (kind < 0.7f && grass) { // a tuft: a few blades leaning out
                const Color blade = draw(h, 4) < 0.5f ? shade(g.color, 0.62f) : Color{0.45f, 0.62f, 0.25f, 1};
                const int blades = 3;
                for (int b = 0; b < blades; ++b) {
                    const float a = yaw + b * (360.0f / blades), tall = 0.22f + 0.2f * draw(h, 6 + b);
                    out.solids.push_back({Mesh::Cube,
                                          Mat4::translation(at) * turn(a) *
                                              Mat4::rotation(Quat::fromAxisAngle({1, 0, 0}, 22)) *
                                              Mat4::translation({0, tall / 2, 0}) *
                                              Mat4::scale({0.05f, tall, 0.03f}),
                                          blade, true});
                }
            } else if (kind < 0.7f) { // pebbles
                for (int p = 0; p < 2; ++p) {
                    const float r = 0.08f + 0.1f * draw(h, 6 + p);
                    const Vec3 off{(draw(h, 10 + p) - 0.5f) * 0.8f, r * 0.3f,
                                   (draw(h, 14 + p) - 0.5f) * 0.8f};
                    out.solids.push_back(
                        {Mesh::Sphere, Mat4::translation(at + off) * Mat4::scale({r * 2, r * 1.1f, r * 1.6f}),
                         shade({0.6f, 0.58f, 0.55f, 1}, 0.75f + 0.3f * draw(h, 18 + p)), true});
                }
            }
        }
}

void addWallMarks(const pic::Figure& f, Vec3 eye, double now, ViewFrame& out, float reach) {
    // Along its longer side; a short or a thick wall is a block and gets nothing.
    const bool alongX = f.size.x >= f.size.z;
    const float length = alongX ? f.size.x : f.size.z, thick = alongX ? f.size.z : f.size.x;
    if (length < 2.5f || thick > 3) return;
    const Quat q = Quat::fromAxisAngle({0, 1, 0}, f.yaw + (alongX ? 0 : 90));
    const Vec3 along = q.rotate({1, 0, 0}), across = q.rotate({0, 0, 1});
    const float bottom = f.center.y - f.size.y / 2, top = f.center.y + f.size.y / 2;
    const Vec3 foot{f.center.x, bottom, f.center.z};
    const float yaw = f.yaw + (alongX ? 0 : 90);
    // Where along the wall the eye is, and how much of it lies within reach.
    const Vec3 d = eye - foot;
    const float s = d.dot(along), off = d.dot(across);
    if (std::abs(off) > reach) return;
    const float half = std::sqrt(std::max(0.0f, reach * reach - off * off));
    const float from = std::max(-length / 2, s - half), to = std::min(length / 2, s + half);
    if (from >= to) return;

    // Battlements on top, every 2.4 m, counted from the world's origin so joined walls agree.
    constexpr float kMerlon = 2.4f;
    const Vec3 mid{f.center.x, top, f.center.z};
    const float base = mid.dot(along);
    const Color stone = shade(f.color, 1.06f), pier = shade(f.color, 0.82f);
    for (int i = static_cast<int>(std::ceil((base + from) / kMerlon));; ++i) {
        const float u = i * kMerlon - base;
        if (u > to - 0.35f) break;
        if (u < -length / 2 + 0.35f) continue;
        out.solids.push_back({Mesh::Cube,
                              Mat4::translation(mid + along * u + Vec3{0, 0.22f, 0}) * turn(yaw) *
                                  Mat4::scale({1.1f, 0.44f, thick + 0.02f}),
                              stone, true});
    }
    // Buttresses every 6 m, proud of both faces; a torch on every other one, on the near face.
    constexpr float kPier = 6;
    const float height = top - bottom;
    for (int i = static_cast<int>(std::ceil((base + from) / kPier));; ++i) {
        const float u = i * kPier - base;
        if (u > to - 0.3f) break;
        if (u < -length / 2 + 0.3f) continue;
        const Vec3 at = foot + along * u;
        out.solids.push_back({Mesh::Cube,
                              Mat4::translation(at + Vec3{0, height / 2, 0}) * turn(yaw) *
                                  Mat4::scale({0.55f, height + 0.06f, thick + 0.36f}),
                              pier, true});
        if (i % 2 != 0) continue;
        const uint32_t h = hashOf(i, static_cast<int>(std::floor(base)), 0x70c4);
        // On the face the eye looks at: the other is hidden behind the wall.
        for (float side : {off < 0 ? -1.0f : 1.0f}) {
            const Vec3 bracket = at + across * (side * (thick / 2 + 0.26f)) + Vec3{0, height * 0.72f, 0};
            out.solids.push_back({Mesh::Cube,
                                  Mat4::translation(bracket) * turn(yaw) * Mat4::scale({0.08f, 0.4f, 0.14f}),
                                  {0.3f, 0.2f, 0.12f, 1},
                                  true});
            // The flame flickers on the window's clock, each torch its own way.
            const float flick =
                0.85f + 0.15f * static_cast<float>(std::sin(now * 11.0 + draw(h, 0) * 40 + side) *
                                                   std::sin(now * 7.3 + draw(h, 1) * 20));
            const Vec3 flame = bracket + Vec3{0, 0.32f, 0};
            // Two turned boxes, not balls: a glowing ball is drawn as a whole mesh.
            out.glows.push_back({Mesh::Cube,
                                 Mat4::translation(flame) * turn(45 + static_cast<float>(now) * 90) *
                                     Mat4::scale(Vec3{0.2f, 0.34f, 0.2f} * flick),
                                 {1, 0.62f, 0.18f, 0.9f},
                                 false});
            out.glows.push_back({Mesh::Cube,
                                 Mat4::translation(flame + Vec3{0, -0.04f, 0}) * turn(45) *
                                     Mat4::scale(Vec3{0.1f, 0.18f, 0.1f} * flick),
                                 {1, 0.95f, 0.6f, 1},
                                 false});
        }
    }
}

} // namespace fe
