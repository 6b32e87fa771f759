#pragma once
// A frame's 3D view as one list of world-space triangles, in the order and the passes they are
// drawn in: the CPU half of drawing it, which needs no graphics context. A software renderer
// pays for every draw, every instance and every upload of a buffer in use, far more than for
// the vertices themselves; so the solids are placed here, the far sides of closed solids and
// whatever lies outside the view are left out, and the window uploads the lot once.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "frontend/SceneView.h"

namespace fe {

class FrameGeometry {
  public:
    /// How a stretch of the triangles is drawn.
    struct Pass {
        bool flat = false;    // one colour a triangle, its light worked out beforehand
        bool lit = false;     // shaded at every pixel (round lit solids)
        bool culled = false;  // far sides of closed solids left out
        bool blended = false; // over what is behind, in order, without hiding it
        bool operator==(const Pass& o) const {
            return flat == o.flat && lit == o.lit && culled == o.culled && blended == o.blended;
        }
        bool operator!=(const Pass& o) const { return !(*this == o); }
    };
    struct Run {
        Pass pass;
        size_t first = 0, count = 0; // in indices
    };
    /// Floats per vertex: position, normal, alpha, colour.
    static constexpr int kVertexFloats = 3 + 3 + 1 + 4;

    /// Builds the triangles of `frame` seen through `viewProj` from `eye`.
    void build(const ViewFrame& frame, const Mat4& viewProj);

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }

  private:
    float* addVertices(size_t count);
    void addIndices(std::initializer_list<uint32_t> list, Pass pass);
    void addSolid(const Solid& s, Pass pass);

    std::vector<float> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    eng::Vec3 eye_;
    std::vector<eng::Vec3> placed_; // a solid's corners in world space
    std::vector<uint32_t> slot_;    // where each corner went in the vertices, if it did
};

} // namespace fe
