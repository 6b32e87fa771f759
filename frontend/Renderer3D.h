#pragma once
// Draws a ViewFrame with OpenGL 3.3 core: lit boxes and balls, glowing effects, camera-facing
// bars and fading ribbons.
#include <string>
#include <vector>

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
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    void upload(MeshBuffers& m, const float* data, int floats);
    void drawSolid(const Solid& s, const Mat4& viewProj);
    unsigned instancedArray(const MeshBuffers& m);
    void drawInstanced(const Solid* first, size_t count, const Mat4& viewProj);
    void drawSolids(const std::vector<Solid>& solids, bool keepOrder, const Mat4& viewProj);
    void drawTriangles(const std::vector<float>& xyza, eng::Color c, const Mat4& viewProj);

    unsigned program_ = 0;
    int uMvp_ = -1, uModel_ = -1, uColor_ = -1, uLit_ = -1;
    MeshBuffers cube_, sphere_, dynamic_;
    unsigned instancedProgram_ = 0;
    int uViewProj_ = -1;
    unsigned instances_ = 0, cubeInstanced_ = 0, sphereInstanced_ = 0;
    std::vector<float> instanceData_;
    std::vector<Solid> sorted_;
};

} // namespace fe
