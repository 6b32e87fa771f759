#include "frontend/gl/ViewTextures.h"

#include "frontend/gl/Gl.h"
#include "frontend/gl/Renderer3D.h"

namespace fe {

ViewTextures::~ViewTextures() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
}

unsigned ViewTextures::draw(Renderer3D& renderer, const ViewFrame& view, int width, int height) {
    if (missing_) return 0;
    if (!fbo_) {
        if (!gl::GenFramebuffers) { // the renderer could not load its calls
            missing_ = true;
            return 0;
        }
        gl::GenFramebuffers(1, &fbo_);
        gl::GenRenderbuffers(1, &depth_);
    }
    if (width != depthWidth_ || height != depthHeight_) {
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        depthWidth_ = width;
        depthHeight_ = height;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        renderer.draw(view, width, height);
        textures_.push_back(texture);
    } else {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
    glFinish(); // the card's cost is the whole of it
    return texture;
}

} // namespace fe
