#pragma once
// Views drawn into textures of their own (the level cards' thumbnails), by the window's
// renderer on the drawing thread; the textures last as long as this does.
#include <vector>

namespace fe {

class Renderer3D;
struct ViewFrame;

class ViewTextures {
  public:
    ViewTextures() = default;
    /// Needs the GL context current, as when the textures were made.
    ~ViewTextures();
    ViewTextures(const ViewTextures&) = delete;
    ViewTextures& operator=(const ViewTextures&) = delete;

    /// A new texture of `width` x `height` holding `view`; 0 when none can be made. Needs the GL
    /// context current; leaves the framebuffer that was bound bound.
    unsigned draw(Renderer3D& renderer, const ViewFrame& view, int width, int height);

  private:
    std::vector<unsigned> textures_;
    unsigned fbo_ = 0, depth_ = 0;
    int depthWidth_ = 0, depthHeight_ = 0;
    bool missing_ = false;
};

} // namespace fe
