#include "frontend/view/FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace fe {

Mat4 viewProjection(const ViewFrame& f, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    return Mat4::perspective(f.fieldOfView, aspect, 0.1f, 500.0f) * Mat4::view(f.eye, f.rotation);
}

namespace {

constexpr int kVertexFloats = FrameGeometry::kVertexFloats;

/// The light on a face turned toward `normal`, as the lit shader works it out.
eng::Color shade(eng::Color c, eng::Vec3 normal) {
    const eng::Vec3 light = eng::Vec3{0.35f, 1.0f, -0.45f}.normalized();
    const float len = normal.length();
    const float d = len > 0 ? std::max(normal.dot(light) / len, 0.0f) : 0.0f;
    const float k = 0.42f + 0.58f * d;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Floats per vertex: position, normal, alpha, colour.

/// A mesh as shared vertices and the triangles between them: a software renderer shades each
/// vertex an index names once, where a plain list shades it again for every triangle it is in.
struct IndexedMesh {
    std::vector<eng::Vec3> points, normals;
    std::vector<uint32_t> indices;
    uint32_t add(eng::Vec3 p, eng::Vec3 n) {
        points.push_back(p);
        normals.push_back(n);
        return static_cast<uint32_t>(points.size() - 1);
    }
};

void pushFace(IndexedMesh& m, eng::Vec3 n, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d) {
    const uint32_t i = m.add(a, n), j = m.add(b, n), k = m.add(c, n), l = m.add(d, n);
    m.indices.insert(m.indices.end(), {i, j, k, i, k, l});
}

IndexedMesh cubeMesh() {
    IndexedMesh m;
    const float h = 0.5f;
    pushFace(m, {1, 0, 0}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
    pushFace(m, {-1, 0, 0}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
    pushFace(m, {0, 1, 0}, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
    pushFace(m, {0, -1, 0}, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
    pushFace(m, {0, 0, 1}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    pushFace(m, {0, 0, -1}, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
    return m;
}

IndexedMesh sphereMesh(int rings, int segments) {
    IndexedMesh m;
    const float pi = 3.14159265f;
    auto at = [&](int r, int s) {
        float th = pi * r / rings, ph = 2 * pi * s / segments;
        return eng::Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
    };
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            eng::Vec3 p = at(r, s);
            m.add(p * 0.5f, p);
        }
    auto id = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = id(r, s), b = id(r + 1, s), c = id(r + 1, s + 1), d = id(r, s + 1);
            // Wound counter-clockwise seen from outside, as the box is. At the poles one of the
            // two triangles has no area: it is left out.
            if (r != rings - 1) m.indices.insert(m.indices.end(), {a, c, b});
            if (r != 0) m.indices.insert(m.indices.end(), {a, d, c});
        }
    return m;
}

/// The ball's equator, filled: the same sixteen corners.
IndexedMesh discMesh() {
    IndexedMesh m;
    const int segments = 16;
    const float pi = 3.14159265f;
    for (int s = 0; s < segments; ++s) {
        float ph = 2 * pi * s / segments;
        m.add({0.5f * std::cos(ph), 0, 0.5f * std::sin(ph)}, {0, 1, 0});
    }
    for (uint32_t s = 1; s + 1 < segments; ++s)
        m.indices.insert(m.indices.end(), {0, s + 1, s});
    return m;
}

// Balls from the finest down: a crowd's far heads are a few pixels wide, and a software
// renderer pays for each of their corners and triangles as it does for a near one's.
constexpr int kBallDetails[] = {16, 12, 8, 6};

const IndexedMesh& ballMesh(int segments) {
    static const IndexedMesh balls[] = {sphereMesh(10, 16), sphereMesh(8, 12), sphereMesh(5, 8),
                                        sphereMesh(4, 6)};
    for (size_t i = 0; i < std::size(kBallDetails); ++i)
        if (kBallDetails[i] == segments) return balls[i];
    return balls[0];
}

const IndexedMesh& meshOf(Mesh mesh, int segments) {
    static const IndexedMesh cube = cubeMesh(), disc = discMesh();
    return mesh == Mesh::Cube ? cube : mesh == Mesh::Disc ? disc : ballMesh(segments);
}

/// A ball round a solid: its centre and half the diagonal of its box (its ball fits in that too).
struct Bounds {
    eng::Vec3 centre;
    float reach = 0;
};
Bounds boundsOf(const Mat4& m) {
    float reach2 = 0;
    for (int c = 0; c < 3; ++c)
        reach2 += 0.25f * (m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
    return {{m.at(0, 3), m.at(1, 3), m.at(2, 3)}, std::sqrt(reach2)};
}

/// The six planes of the view (inward normals and offsets, not unit length), from its matrix.
struct Frustum {
    float plane[6][4];
    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = i % 2 ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c)
                plane[i][c] = vp.at(3, c) + sign * vp.at(row, c);
        }
    }
    /// False only when the ball lies wholly outside one plane: nothing of it can show.
    bool mayShow(const Bounds& b) const {
        for (const auto& p : plane) {
            const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (p[0] * b.centre.x + p[1] * b.centre.y + p[2] * b.centre.z + p[3] < -b.reach * len)
                return false;
        }
        return true;
    }
};

} // namespace

float* FrameGeometry::addVertices(size_t count) {
    const size_t at = vertices_.size();
    vertices_.resize(at + count * kVertexFloats);
    return vertices_.data() + at;
}

namespace {
float* put(float* v, eng::Vec3 p, eng::Vec3 n, float alpha, eng::Color c) {
    v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = n.x, v[4] = n.y, v[5] = n.z, v[6] = alpha;
    v[7] = c.r, v[8] = c.g, v[9] = c.b, v[10] = c.a;
    return v + kVertexFloats;
}
} // namespace

void FrameGeometry::addIndices(std::initializer_list<uint32_t> list, Pass pass) {
    if (runs_.empty() || runs_.back().pass != pass) runs_.push_back({pass, indices_.size(), 0});
    indices_.insert(indices_.end(), list);
    runs_.back().count += list.size();
}

int FrameGeometry::ballSegments(float radius) {
    // A polygon of n corners round a circle of r pixels strays r (1 - cos(pi / n)) inside it.
    int chosen = kBallDetails[0];
    for (int n : kBallDetails)
        if (radius * (1 - std::cos(3.14159265f / n)) <= 0.5f) chosen = n;
    return chosen;
}

float FrameGeometry::ballRadius(const Mat4& m) const {
    if (pixelsPerUnit_ <= 0) return 1e9f;
    float widest2 = 0;
    for (int c = 0; c < 3; ++c)
        widest2 =
            std::max(widest2, m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
    const float radius = 0.5f * std::sqrt(widest2);
    // Its depth in the view, from its nearest point: never smaller than it can look.
    const float distance =
        depth_[0] * m.at(0, 3) + depth_[1] * m.at(1, 3) + depth_[2] * m.at(2, 3) + depth_[3] - radius;
    if (distance <= 0.1f) return 1e9f;
    return radius * pixelsPerUnit_ / distance;
}

void FrameGeometry::addSolid(const Solid& s, Pass pass) {
    const IndexedMesh& mesh =
        meshOf(s.mesh, s.mesh == Mesh::Sphere ? ballSegments(ballRadius(s.model)) : kBallDetails[0]);
    const Mat4& m = s.model;
    const bool perPixel = s.lit && s.mesh == Mesh::Sphere;
    if (perPixel)
        pass.lit = true;
    else
        pass.flat = true;
    placed_.resize(mesh.points.size());
    for (size_t i = 0; i < mesh.points.size(); ++i)
        placed_[i] = m.transformPoint(mesh.points[i]);
    // A mirrored solid turns its triangles over: wound back the other way they face out again.
    const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                      m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                      m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    // Only the corners of the triangles kept are sent, each once.
    slot_.assign(mesh.points.size(), UINT32_MAX);
    auto slot = [&](uint32_t i) {
        if (slot_[i] == UINT32_MAX) {
            slot_[i] = static_cast<uint32_t>(vertices_.size() / kVertexFloats);
            const eng::Vec3 n = mesh.normals[i];
            // The normal turns with the model's upper 3x3.
            const eng::Vec3 turned{m.at(0, 0) * n.x + m.at(0, 1) * n.y + m.at(0, 2) * n.z,
                                   m.at(1, 0) * n.x + m.at(1, 1) * n.y + m.at(1, 2) * n.z,
                                   m.at(2, 0) * n.x + m.at(2, 1) * n.y + m.at(2, 2) * n.z};
            put(addVertices(1), placed_[i], turned, 1, s.lit && !perPixel ? shade(s.color, turned) : s.color);
        }
        return slot_[i];
    };
    if (runs_.empty() || runs_.back().pass != pass) runs_.push_back({pass, indices_.size(), 0});
    const size_t at = indices_.size();
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[det < 0 ? i + 2 : i + 1],
                       c = mesh.indices[det < 0 ? i + 1 : i + 2];
        if (pass.culled) {
            // A triangle whose back is plainly toward the eye would be left out by the
            // renderer after shading its corners: it is left out here, before. Ones seen
            // nearly edge-on are left to the renderer.
            const eng::Vec3 pa = placed_[a], toward = pa - eye_;
            const eng::Vec3 n = (placed_[b] - pa).cross(placed_[c] - pa);
            if (n.dot(toward) > 1e-3f * n.length() * toward.length()) continue;
        }
        const uint32_t sa = slot(a), sb = slot(b), sc = slot(c);
        indices_.insert(indices_.end(), {sa, sb, sc});
    }
    runs_.back().count += indices_.size() - at;
}

bool FrameGeometry::addRound(const Solid& s) {
    const Mat4& m = s.model;
    const eng::Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    // The ball's widest half: half the largest stretch of its 3x3, bounded from above (by the
    // largest row sum of its square), exact for a ball only scaled and turned.
    float a[3][3], widest2 = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m.at(0, i) * m.at(0, j) + m.at(1, i) * m.at(1, j) + m.at(2, i) * m.at(2, j);
    for (const auto& row : a)
        widest2 = std::max(widest2, std::abs(row[0]) + std::abs(row[1]) + std::abs(row[2]));
    const float reach = 0.5f * std::sqrt(widest2);
    const eng::Vec3 toward = centre - eye_;
    const float distance = toward.length();
    if (distance < reach * 1.05f + 0.2f) return false;
    // Its inverse takes the eye and the rays into the ball's own frame.
    const float c00 = m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1),
                c01 = m.at(1, 2) * m.at(2, 0) - m.at(1, 0) * m.at(2, 2),
                c02 = m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0);
    const float det = m.at(0, 0) * c00 + m.at(0, 1) * c01 + m.at(0, 2) * c02;
    if (std::abs(det) < 1e-6f * widest2 * std::sqrt(widest2)) return false; // flat: its mesh shows it
    const float k = 1 / det;
    const float inv[3][3] = {{c00 * k, (m.at(0, 2) * m.at(2, 1) - m.at(0, 1) * m.at(2, 2)) * k,
                              (m.at(0, 1) * m.at(1, 2) - m.at(0, 2) * m.at(1, 1)) * k},
                             {c01 * k, (m.at(0, 0) * m.at(2, 2) - m.at(0, 2) * m.at(2, 0)) * k,
                              (m.at(0, 2) * m.at(1, 0) - m.at(0, 0) * m.at(1, 2)) * k},
                             {c02 * k, (m.at(0, 1) * m.at(2, 0) - m.at(0, 0) * m.at(2, 1)) * k,
                              (m.at(0, 0) * m.at(1, 1) - m.at(0, 1) * m.at(1, 0)) * k}};
    auto local = [&](eng::Vec3 v) {
        return eng::Vec3{inv[0][0] * v.x + inv[0][1] * v.y + inv[0][2] * v.z,
                         inv[1][0] * v.x + inv[1][1] * v.y + inv[1][2] * v.z,
                         inv[2][0] * v.x + inv[2][1] * v.y + inv[2][2] * v.z};
    };
    // Every ray from the eye that meets the ball crosses the plane through its centre, square to
    // the eye, inside the circle where the ball's cone of sight cuts it: a square round that circle.
    const eng::Vec3 ahead = toward * (1 / distance);
    const eng::Vec3 side =
        (std::abs(ahead.y) < 0.9f ? eng::Vec3{0, 1, 0} : eng::Vec3{1, 0, 0}).cross(ahead).normalized();
    const eng::Vec3 up = ahead.cross(side);
    const float half = reach * distance / std::sqrt(distance * distance - reach * reach);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    eng::Vec3 at[4];
    for (int i = 0; i < 4; ++i) {
        at[i] = centre + side * (corners[i][0] * half) + up * (corners[i][1] * half);
        // A square reaching the view's front plane would be cut by it, and the ball with it.
        if (depth_[0] * at[i].x + depth_[1] * at[i].y + depth_[2] * at[i].z + depth_[3] < 0.15f) return false;
    }
    const eng::Vec3 eye = local(eye_ - centre);
    const auto first = static_cast<uint32_t>(rounds_.size() / kRoundFloats);
    for (const eng::Vec3& corner : at) {
        const eng::Vec3 ray = local(corner - eye_);
        const float v[kRoundFloats] = {corner.x,
                                       corner.y,
                                       corner.z,
                                       ray.x,
                                       ray.y,
                                       ray.z,
                                       eye.x,
                                       eye.y,
                                       eye.z,
                                       m.at(0, 0),
                                       m.at(1, 0),
                                       m.at(2, 0),
                                       m.at(0, 1),
                                       m.at(1, 1),
                                       m.at(2, 1),
                                       m.at(0, 2),
                                       m.at(1, 2),
                                       m.at(2, 2),
                                       s.color.r,
                                       s.color.g,
                                       s.color.b,
                                       s.color.a,
                                       s.lit ? 1.0f : 0.0f};
        rounds_.insert(rounds_.end(), std::begin(v), std::end(v));
    }
    Pass pass;
    pass.round = true;
    addIndices({first, first + 1, first + 2, first, first + 2, first + 3}, pass);
    return true;
}

void FrameGeometry::build(const ViewFrame& f, const Mat4& viewProj, float screenHeight) {
    vertices_.clear();
    rounds_.clear();
    indices_.clear();
    runs_.clear();
    eye_ = f.eye;
    pixelsPerUnit_ = screenHeight / 2 / std::tan(f.fieldOfView * 0.5f * eng::kDegToRad);
    for (int c = 0; c < 4; ++c)
        depth_[c] = viewProj.at(3, c); // a point's w is its depth in front of the eye
    const Frustum frustum(viewProj);
    // Opaque and depth-tested: boxes, then balls, then flat rounds. The far sides of a closed
    // solid are hidden behind its near sides, so they are not drawn, unless the eye is in it
    // or so near that the view's front plane cuts it open: those come after the others.
    for (bool closed : {true, false})
        for (Mesh mesh : {Mesh::Cube, Mesh::Sphere, Mesh::Disc})
            for (const Solid& s : f.solids) {
                if (s.mesh != mesh) continue;
                const Bounds b = boundsOf(s.model);
                if (!frustum.mayShow(b)) continue;
                const float near = b.reach + 0.2f;
                if (closed != (mesh != Mesh::Disc && (b.centre - f.eye).lengthSq() > near * near)) continue;
                if (closed && mesh == Mesh::Sphere && addRound(s)) continue;
                Pass pass;
                pass.culled = closed;
                addSolid(s, pass);
            }
    // Glows, trails and then bars are blended in order over whatever stands behind them.
    Pass blended;
    blended.blended = true;
    for (const Solid& s : f.glows) {
        const Bounds b = boundsOf(s.model);
        if (frustum.mayShow(b)) addSolid(s, blended);
    }
    const eng::Vec3 up{0, 1, 0};
    for (const Ribbon& r : f.ribbons)
        for (size_t i = 1; i < r.base.size(); ++i) {
            const auto first = static_cast<uint32_t>(vertices_.size() / kVertexFloats);
            float* v = addVertices(4);
            v = put(v, r.base[i - 1], up, r.alpha[i - 1], r.color);
            v = put(v, r.tip[i - 1], up, r.alpha[i - 1], r.color);
            v = put(v, r.tip[i], up, r.alpha[i], r.color);
            put(v, r.base[i], up, r.alpha[i], r.color);
            addIndices({first, first + 1, first + 2, first, first + 2, first + 3}, blended);
        }
    // Bars face the camera: built along the camera's own right and up.
    Pass bars = blended;
    bars.flat = true;
    const eng::Vec3 right = f.rotation.right(), camUp = f.rotation.up();
    for (const WorldBar& b : f.bars) {
        if (!frustum.mayShow({b.position, 0.5f * std::sqrt(b.width * b.width + b.height * b.height)}))
            continue;
        auto quad = [&](float from, float to, eng::Color c) {
            eng::Vec3 o = b.position - right * (b.width / 2);
            eng::Vec3 p0 = o + right * (b.width * from) - camUp * (b.height / 2);
            eng::Vec3 p1 = o + right * (b.width * to) - camUp * (b.height / 2);
            eng::Vec3 p2 = p1 + camUp * b.height, p3 = p0 + camUp * b.height;
            const auto first = static_cast<uint32_t>(vertices_.size() / kVertexFloats);
            float* v = addVertices(4);
            for (eng::Vec3 p : {p0, p1, p2, p3})
                v = put(v, p, up, 1, c);
            addIndices({first, first + 1, first + 2, first, first + 2, first + 3}, bars);
        };
        if (b.backed) {
            eng::Color back{0.08f, 0.08f, 0.1f, 0.8f};
            if (b.alerted)
                back = {0.08f + 0.5f * b.alert.r, 0.08f + 0.5f * b.alert.g, 0.1f + 0.5f * b.alert.b, 0.85f};
            quad(0, 1, back);
        }
        if (b.fill > 0) quad(0, b.fill, b.color);
    }
    // Marks last: seen through whatever stands in front of them.
    Pass over;
    over.culled = true;
    over.over = true;
    for (const Solid& s : f.marks)
        if (frustum.mayShow(boundsOf(s.model))) addSolid(s, over);
}

} // namespace fe
