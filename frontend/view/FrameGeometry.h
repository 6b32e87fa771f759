#pragma once
// A frame's 3D view as one list of world-space triangles, in the order and the passes they are
// drawn in: the CPU half of drawing it, which needs no graphics context. A software renderer
// pays for every draw, every instance and every upload of a buffer in use, far more than for
// the vertices themselves; so the solids are placed here, the far sides of closed solids and
// whatever lies outside the view are left out, and the window uploads the lot once.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "frontend/view/SceneView.h"

namespace fe {

/// How a frame's view is seen on a viewport of `width` x `height` pixels.
Mat4 viewProjection(const ViewFrame& frame, int width, int height);

class FrameGeometry {
  public:
    /// How a stretch of the triangles is drawn.
    struct Pass {
        bool flat = false;    // one colour a triangle, its light worked out beforehand
        bool lit = false;     // shaded at every pixel (round lit solids)
        bool culled = false;  // far sides of closed solids left out
        bool blended = false; // over what is behind, in order, without hiding it
        bool round = false;   // balls as squares facing the eye, the ball found in each pixel
        bool over = false;    // over everything drawn before, hiding only one another
        bool operator==(const Pass& o) const {
            return flat == o.flat && lit == o.lit && culled == o.culled && blended == o.blended &&
                   round == o.round && over == o.over;
        }
        bool operator!=(const Pass& o) const { return !(*this == o); }
    };
    struct Run {
        Pass pass;
        size_t first = 0, count = 0; // in indices
    };
    /// Floats per vertex: position, normal, alpha, colour.
    static constexpr int kVertexFloats = 3 + 3 + 1 + 4;
    /// Floats per corner of a round pass's square: its position, the ray from the eye to it and
    /// the eye, both in the ball's own frame (where the ball is the one of radius 0.5 at the
    /// origin), the model's 3x3 that turns its normals, its colour, and whether it is lit.
    static constexpr int kRoundFloats = 3 + 3 + 3 + 9 + 4 + 1;

    /// Builds the triangles of `frame` seen through `viewProj` from `eye`, on a view
    /// `screenHeight` pixels tall (0: every ball at its finest).
    void build(const ViewFrame& frame, const Mat4& viewProj, float screenHeight = 0);

    /// Segments round a ball's equator for a ball of `radius` pixels on screen: as few as keep
    /// its outline within half a pixel of round.
    static int ballSegments(float radius);

    const std::vector<float>& vertices() const { return vertices_; }
    /// The corners the round passes' indices name.
    const std::vector<float>& rounds() const { return rounds_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    /// The eye the frame was built for: the round passes' rays start there.
    eng::Vec3 eye() const { return eye_; }

  private:
    float* addVertices(size_t count);
    void addIndices(std::initializer_list<uint32_t> list, Pass pass);
    void addSolid(const Solid& s, Pass pass);
    /// A ball wholly in front of the eye as a square that holds its outline: false when it
    /// cannot be (flat, or too near), and it is sent as a mesh instead.
    bool addRound(const Solid& s);
    /// How many pixels a ball's widest half spans on screen, at most.
    float ballRadius(const Mat4& model) const;

    std::vector<float> vertices_, rounds_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    eng::Vec3 eye_;
    float pixelsPerUnit_ = 0; // at a depth of one, 0 when not known
    float depth_[4] = {};
    std::vector<eng::Vec3> placed_; // a solid's corners in world space
    std::vector<uint32_t> slot_;    // where each corner went in the vertices, if it did
};

} // namespace fe
