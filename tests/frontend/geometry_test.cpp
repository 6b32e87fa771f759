// The frame's triangles as the window sends them: the far sides of closed solids and whatever
// lies outside the view left out, mirrored solids still facing out, the eye inside a solid
// seeing all of it, and the drawing order kept.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "frontend/view/EditMarks.h"
#include "frontend/view/FrameGeometry.h"

namespace {

using eng::Vec3;
using fe::FrameGeometry;
using fe::Mat4;
using fe::Mesh;
using fe::Solid;

constexpr int kFloats = FrameGeometry::kVertexFloats;

struct Seen {
    FrameGeometry geometry;
    fe::ViewFrame frame;
    Mat4 viewProj;
    void look(Vec3 eye, eng::Quat rotation = {}) {
        frame.eye = eye;
        frame.rotation = rotation;
        viewProj = Mat4::perspective(60, 16.0f / 9, 0.1f, 500) * Mat4::view(eye, rotation);
        geometry.build(frame, viewProj);
    }
    Vec3 corner(uint32_t i) const {
        const float* v = geometry.vertices().data() + size_t(i) * kFloats;
        return {v[0], v[1], v[2]};
    }
    size_t triangles() const { return geometry.indices().size() / 3; }
    /// Triangles whose front (counter-clockwise side) is toward the eye, in world space.
    size_t facingEye() const {
        size_t n = 0;
        const auto& idx = geometry.indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vec3 a = corner(idx[i]), b = corner(idx[i + 1]), c = corner(idx[i + 2]);
            if ((b - a).cross(c - a).dot(frame.eye - a) > 0) ++n;
        }
        return n;
    }
};

TEST(FrameGeometry, OnlyTheSidesOfABoxTowardTheEyeAreSentMirroredOrNot) {
    struct Case {
        const char* what;
        Vec3 eye;
        Vec3 scale;
        size_t faces;
    } cases[] = {
        {"straight on", {0, 0, -5}, {1, 1, 1}, 1},
        {"from a corner", {-4, 4, -4}, {1, 1, 1}, 3},
        {"mirrored, straight on", {0, 0, -5}, {-1, 1, 1}, 1},
        {"mirrored twice, from a corner", {-4, 4, -4}, {-1, -1, 1}, 3},
        {"mirrored, from a corner", {-4, 4, -4}, {1, 1, -2}, 3},
    };
    for (const Case& c : cases) {
        Seen s;
        s.frame.solids.push_back({Mesh::Cube, Mat4::scale(c.scale), {1, 0, 0, 1}, true});
        // Looking at the box's centre from the eye.
        const Vec3 to = (Vec3{0, 0, 0} - c.eye).normalized();
        const float yaw = std::atan2(to.x, to.z) / eng::kDegToRad;
        const float pitch = -std::asin(to.y) / eng::kDegToRad;
        s.look(c.eye, eng::Quat::fromAxisAngle({0, 1, 0}, yaw) * eng::Quat::fromAxisAngle({1, 0, 0}, pitch));
        EXPECT_EQ(s.triangles(), c.faces * 2) << c.what;
        EXPECT_EQ(s.facingEye(), s.triangles()) << c.what << ": a sent triangle faces away";
        ASSERT_EQ(s.geometry.runs().size(), 1u) << c.what;
        EXPECT_TRUE(s.geometry.runs()[0].pass.culled) << c.what;
    }
}

TEST(FrameGeometry, AnEyeInsideASolidSeesAllOfItAndWhatIsOutOfViewIsLeftOut) {
    Seen s;
    s.frame.solids.push_back({Mesh::Cube, Mat4::scale({10, 10, 10}), {0.5f, 0.5f, 0.5f, 1}, true});
    s.frame.solids.push_back({Mesh::Sphere, Mat4::translation({0, 0, -40}), {1, 1, 1, 1}, true}); // behind
    s.frame.solids.push_back({Mesh::Cube, Mat4::translation({0, 0, 3}), {1, 1, 1, 1}, true});     // ahead
    s.frame.bars.push_back({{0, 1, -30}, 1, 0.1f, 0.5f, {0, 1, 0, 1}, true});                     // behind
    s.look({0, 0, 0});
    ASSERT_EQ(s.geometry.runs().size(), 2u);
    // The box ahead first, of its sides only the near one; then the room around the eye, whole.
    EXPECT_TRUE(s.geometry.runs()[0].pass.culled);
    EXPECT_EQ(s.geometry.runs()[0].count, 6u);
    EXPECT_FALSE(s.geometry.runs()[1].pass.culled);
    EXPECT_EQ(s.geometry.runs()[1].count, 36u);
    EXPECT_EQ(s.triangles(), 14u) << "nothing of the ball or the bar behind the eye";
}

TEST(FrameGeometry, GlowsKeepTheirOrderAndEverySideAndFlatFacesCarryTheirLight) {
    Seen s;
    s.frame.solids.push_back({Mesh::Cube, Mat4::translation({0, -2, 6}), {1, 1, 1, 1}, true});
    s.frame.glows.push_back({Mesh::Sphere, Mat4::translation({0, 0, 8}), {1, 1, 0, 0.5f}, false});
    s.frame.glows.push_back({Mesh::Disc, Mat4::translation({0, 0, 7}), {0, 0, 0, 0.45f}, false});
    s.frame.glows.push_back({Mesh::Sphere, Mat4::translation({0, 0, 6}), {1, 0, 0, 0.5f}, false});
    s.frame.bars.push_back({{0, 1, 5}, 1, 0.1f, 0.5f, {0, 1, 0, 1}, true});
    s.look({0, 0, 0});
    const auto& runs = s.geometry.runs();
    ASSERT_GE(runs.size(), 2u);
    // The box is seen from above and in front: its top is lit more than its front.
    const auto& idx = s.geometry.indices();
    float top = 0, front = 0;
    for (size_t i = runs[0].first; i < runs[0].first + runs[0].count; i += 3) {
        Vec3 a = s.corner(idx[i]), b = s.corner(idx[i + 1]), c = s.corner(idx[i + 2]);
        Vec3 n = (b - a).cross(c - a).normalized();
        const float red = s.geometry.vertices()[size_t(idx[i]) * kFloats + 7];
        if (n.y > 0.9f) top = red;
        if (n.z < -0.9f) front = red;
    }
    EXPECT_GT(top, front);
    const float upLight = Vec3{0.35f, 1, -0.45f}.normalized().y;
    EXPECT_NEAR(top, 0.42f + 0.58f * upLight, 1e-5f);
    // Every blended triangle after the opaque ones, in the frame's order, none left out.
    size_t blended = 0;
    float lastRed = -1;
    std::vector<float> reds;
    for (const auto& run : runs) {
        if (!run.pass.blended) continue;
        blended += run.count / 3;
        for (size_t i = run.first; i < run.first + run.count; i += 3) {
            const float red = s.geometry.vertices()[size_t(idx[i]) * kFloats + 7];
            if (red != lastRed) reds.push_back(red);
            lastRed = red;
        }
    }
    EXPECT_EQ(blended, 288u + 14u + 288u + 4u) << "two balls, a round, a bar's backing and fill";
    EXPECT_EQ(reds, (std::vector<float>{1, 0, 1, 0.08f, 0}));
}

// The editor's handles come last, over all the rest, and each kind reads in its own colour.
TEST(FrameGeometry, TheEditorsMarksAreDrawnLastOverEverythingElse) {
    Seen s;
    s.frame.solids.push_back(
        {Mesh::Cube, Mat4::translation({0, 0, 6}) * Mat4::scale({4, 4, 1}), {1, 1, 1, 1}, true});
    s.frame.glows.push_back({Mesh::Sphere, Mat4::translation({0, 0, 5}), {1, 1, 0, 0.5f}, false});
    fe::EditMarks marks;
    ed::Handle place;
    place.at = place.origin = {0, 0, 8}; // behind the box
    ed::Handle arrow = place;
    arrow.kind = ed::Handle::Axis;
    arrow.axis = {1, 0, 0};
    arrow.at = place.at + arrow.axis * 1.5f;
    marks.handles = {place, arrow};
    fe::addEditMarks(marks, s.frame);
    ASSERT_EQ(s.frame.marks.size(), 3u) << "the place's ball, the arrow's rod and its knob";
    s.look({0, 0, 0});
    const auto& runs = s.geometry.runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.back().pass.over);
    EXPECT_GT(runs.back().count, 0u);
    bool seenOver = false;
    for (const auto& run : runs) {
        EXPECT_TRUE(run.pass.over || !seenOver) << "nothing of the level after a mark";
        seenOver = seenOver || run.pass.over;
    }
    std::set<std::tuple<float, float, float>> colours;
    for (const ed::Handle& h : {place, arrow}) {
        const eng::Color c = fe::handleColor(h);
        colours.insert({c.r, c.g, c.b});
    }
    ed::Handle turn = place, y = arrow;
    turn.kind = ed::Handle::Turn;
    y.axis = {0, 1, 0};
    for (const ed::Handle& h : {turn, y}) {
        const eng::Color c = fe::handleColor(h);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), 4u);
}

TEST(FrameGeometry, ABallIsCutAsFineAsItsSizeOnScreenAsks) {
    struct Case {
        float radius; // pixels
        int segments;
    } cases[] = {{200, 16}, {26, 16}, {20, 16}, {14, 12}, {6, 8}, {3, 6}, {0.5f, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameGeometry::ballSegments(c.radius), c.segments) << c.radius << " pixels";

    // The same glowing ball near and far on a 720-pixel view: far it is a few pixels wide and
    // sent with fewer triangles, near it keeps every one; with no screen size it is always finest.
    auto sent = [](float distance, float screenHeight) {
        Seen s;
        s.frame.glows.push_back({Mesh::Sphere, Mat4::translation({0, 0, distance}), {1, 1, 1, 0.5f}, false});
        s.frame.eye = {0, 0, 0};
        s.viewProj = Mat4::perspective(60, 16.0f / 9, 0.1f, 500) * Mat4::view(s.frame.eye, {});
        s.geometry.build(s.frame, s.viewProj, screenHeight);
        for (uint32_t i : s.geometry.indices())
            EXPECT_NEAR((s.corner(i) - Vec3{0, 0, distance}).length(), 0.5f, 1e-4f)
                << "a corner off the ball";
        return s.triangles();
    };
    const size_t near = sent(3, 720), far = sent(80, 720);
    EXPECT_GT(near, 2 * far);
    EXPECT_GT(far, 0u);
    EXPECT_EQ(sent(3, 0), near);
    EXPECT_GT(sent(80, 0), 2 * far);
}

TEST(FrameGeometry, AnOpaqueBallIsOneSquareFacingTheEyeThatHoldsItsWholeOutline) {
    struct Case {
        const char* what;
        Mat4 model;
    } cases[] = {
        {"a ball ahead", Mat4::translation({0, 0, 10})},
        {"a big ball near, seen wider than it is", Mat4::trs({0, 0, 5}, {}, {4, 4, 4})},
        {"stretched and turned, off to the side",
         Mat4::trs({3, 1, 8}, eng::Quat::fromAxisAngle({1, 1, 0}, 40), {1, 3, 0.5f})},
        {"mirrored, far", Mat4::trs({-6, -2, 30}, {}, {-2, 2, 2})},
    };
    for (const Case& c : cases) {
        Seen s;
        s.frame.solids.push_back({Mesh::Sphere, c.model, {1, 1, 1, 1}, true});
        s.look({0, 0, 0});
        ASSERT_EQ(s.geometry.runs().size(), 1u) << c.what;
        EXPECT_TRUE(s.geometry.runs()[0].pass.round) << c.what;
        ASSERT_EQ(s.geometry.indices().size(), 6u) << c.what;
        ASSERT_EQ(s.geometry.rounds().size(), 4u * FrameGeometry::kRoundFloats) << c.what;
        EXPECT_TRUE(s.geometry.vertices().empty()) << c.what;
        Vec3 at[4];
        for (int i = 0; i < 4; ++i) {
            const float* v = s.geometry.rounds().data() + i * FrameGeometry::kRoundFloats;
            at[i] = {v[0], v[1], v[2]};
            // The eye and the ray, in the ball's own frame, end at the corner in the world's.
            const Vec3 end = c.model.transformPoint(Vec3{v[6], v[7], v[8]} + Vec3{v[3], v[4], v[5]});
            EXPECT_NEAR((end - at[i]).length(), 0, 1e-3f) << c.what << ": corner " << i;
        }
        // Square to the eye through the centre, and every point of the ball's outline seen
        // through it.
        const Vec3 centre{c.model.at(0, 3), c.model.at(1, 3), c.model.at(2, 3)};
        const Vec3 ahead = centre.normalized();
        const Vec3 e1 = at[1] - at[0], e2 = at[3] - at[0];
        for (const Vec3& p : at)
            EXPECT_NEAR((p - centre).dot(ahead), 0, 1e-3f) << c.what;
        int outside = 0;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j <= 20; ++j) {
                const float ph = 6.2831853f * i / 40, th = 3.1415927f * j / 20;
                const Vec3 u{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
                const Vec3 p = c.model.transformPoint(u * 0.5f);
                const Vec3 q = p * (centre.dot(ahead) / p.dot(ahead)); // its ray meets the square's plane
                const float x = (q - at[0]).dot(e1) / e1.lengthSq(), y = (q - at[0]).dot(e2) / e2.lengthSq();
                if (x < -1e-3f || x > 1.001f || y < -1e-3f || y > 1.001f) ++outside;
            }
        EXPECT_EQ(outside, 0) << c.what << ": points of the ball fall outside its square";
    }
    // Too near, or flat: a mesh, as before.
    for (const Mat4& m : {Mat4::translation({0, 0, 0.6f}), Mat4::trs({0, 0, 5}, {}, {1, 0, 1})}) {
        Seen s;
        s.frame.solids.push_back({Mesh::Sphere, m, {1, 1, 1, 1}, true});
        s.look({0, 0, 0});
        EXPECT_TRUE(s.geometry.rounds().empty());
        for (const auto& run : s.geometry.runs())
            EXPECT_FALSE(run.pass.round);
    }
}

} // namespace

#endif
