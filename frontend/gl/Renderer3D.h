#pragma once
// Draws a ViewFrame with OpenGL 3.3 core: lit boxes and balls, glowing effects, camera-facing
// bars and fading ribbons.
#include <string>
#include <vector>

#include "frontend/view/FrameGeometry.h"
#include "frontend/view/SceneView.h"

namespace fe {

class Renderer3D {
  public:
    Renderer3D() = default;
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    /// Needs a current GL context. False with a message when the shaders cannot be built.
    bool init(std::string& error);
    /// Clears and draws the frame into a viewport of `width` x `height` pixels.
    void draw(const ViewFrame& frame, int width, int height);
    /// The same in two halves: the triangles built apart through the frame's viewProjection()
    /// (no GL context needed), then drawn.
    void draw(const FrameGeometry& geometry, const Mat4& viewProj, int width, int height);
    /// Clears the screen to one colour and draws nothing: what an interface hiding the whole
    /// view shows under it. A software renderer fills a clear far faster than a blended layer.
    void cover(float r, float g, float b);

  private:
    unsigned program_ = 0, flatProgram_ = 0, roundProgram_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    unsigned roundVao_ = 0, roundVbo_ = 0;
    int uViewProj_ = -1, uLit_ = -1, uFlatViewProj_ = -1, uRoundViewProj_ = -1, uRoundEye_ = -1;
    // Built on the CPU, uploaded once and drawn in a few calls.
    FrameGeometry geometry_;
};

} // namespace fe
