#pragma once
// Draws a ViewFrame with OpenGL 3.3 core: lit boxes and balls, glowing effects, camera-facing
// bars and fading ribbons.
#include <string>
#include <vector>

#include "frontend/FrameGeometry.h"
#include "frontend/SceneView.h"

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

  private:
    unsigned program_ = 0, flatProgram_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uViewProj_ = -1, uLit_ = -1, uFlatViewProj_ = -1;
    // Built on the CPU, uploaded once and drawn in a few calls.
    FrameGeometry geometry_;
};

} // namespace fe
