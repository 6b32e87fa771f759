#include "frontend/gl/LevelPictures.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessValues.h"
#include "engine/core/World.h"
#include "frontend/gl/Gl.h"
#include "frontend/gl/Renderer3D.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/SceneView.h"

namespace fe {

std::string levelSceneName(int level) {
    return "Lvl" + std::to_string(level);
}

bool levelOverview(eng::World& world, float aspect, ViewFrame& out) {
    if (!world.hasScene()) return false;
    pic::Picture picture = pic::buildPicture(world, {1280, 1280 / std::max(aspect, 0.1f)});
    // The ground she crosses, and where she starts.
    eng::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f}, start = picture.eye;
    bool ground = false, heroine = false;
    for (const pic::Figure& f : picture.figures) {
        if (f.shape == pic::Figure::Shape::Ground) {
            // A ground turned on its yaw still lies within the circle of its half diagonal.
            const float r = std::hypot(f.size.x, f.size.z) / 2;
            lo = {std::min(lo.x, f.center.x - r), std::min(lo.y, f.center.y), std::min(lo.z, f.center.z - r)};
            hi = {std::max(hi.x, f.center.x + r), std::max(hi.y, f.center.y), std::max(hi.z, f.center.z + r)};
            ground = true;
        }
        if (f.shape == pic::Figure::Shape::Character && f.look == "Player" && !heroine)
            start = f.center, heroine = true;
    }
    SceneView view;
    view.collect(picture, world.scene(), 0, out);
    // Over her shoulder and to one side, down over her and the first foes she meets.
    eng::Vec3 ahead = picture.rotation.forward();
    ahead.y = 0;
    ahead = ahead.lengthSq() > 1e-6f ? ahead.normalized() : eng::Vec3{0, 0, 1};
    std::vector<eng::Vec3> others;
    for (const pic::Figure& f : picture.figures)
        if (f.shape == pic::Figure::Shape::Character && f.look != "Player") others.push_back(f.center);
    std::sort(others.begin(), others.end(),
              [&](eng::Vec3 a, eng::Vec3 b) { return (a - start).lengthSq() < (b - start).lengthSq(); });
    constexpr float kTurn = 30, kPitch = 34, kFov = 45;
    eng::Vec3 focus = start + ahead * 8;
    float reach = 22;
    if (!others.empty()) { // framed to hold her and the nearest of them
        eng::Vec3 way = others.front() - start;
        way.y = 0;
        const float apart = way.length();
        if (apart > 1) ahead = way * (1 / apart);
        focus = start + ahead * (std::min(apart, 40.0f) * 0.5f);
        reach = std::clamp(apart * 0.8f + 10, 18.0f, 42.0f);
    }
    if (ground) // never past the ground's edge
        focus = {std::clamp(focus.x, lo.x, hi.x), start.y, std::clamp(focus.z, lo.z, hi.z)};
    const eng::Vec3 look = eng::Quat::fromAxisAngle({0, 1, 0}, kTurn).rotate(ahead);
    const float pitch = kPitch * eng::kDegToRad;
    const eng::Vec3 back = look * (-std::cos(pitch) * reach) + eng::Vec3{0, std::sin(pitch) * reach, 0};
    (void)aspect;
    out.hasCamera = true;
    out.eye = focus + back;
    out.rotation = eng::Quat::lookRotation(focus - out.eye);
    out.fieldOfView = kFov;
    return true;
}

bool levelView(const SceneOpener& open, int level, float aspect, ViewFrame& out) {
    if (!open) return false;
    // Building the level's scene may set process-wide values; the game's own stay as they were.
    const eng::Json before = eng::ProcessValues::instance().dump();
    std::shared_ptr<eng::World> world = open(levelSceneName(level));
    const bool shown = world && levelOverview(*world, aspect, out);
    world.reset();
    for (auto& [name, value] : before.items()) {
        std::string ignored;
        eng::ProcessValues::instance().set(name, value, ignored);
    }
    return shown;
}

LevelPictures::~LevelPictures() {
    if (!glReady_) return;
    for (auto& [_, m] : made_)
        if (m.texture) glDeleteTextures(1, &m.texture);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
}

unsigned LevelPictures::texture(int level) {
    auto it = made_.find(level);
    if (it != made_.end()) return it->second.texture;
    if (!wanted_ && open_ && !glMissing_) wanted_ = level;
    return 0;
}

void LevelPictures::drawNext(Renderer3D& renderer) {
    const int level = wanted_;
    wanted_ = 0;
    if (!level || made_.count(level)) return;
    Made& made = made_[level];
    if (!glReady_) {
        if (!gl::GenFramebuffers) { // the renderer could not load its calls
            glMissing_ = true;
            made.failed = true;
            return;
        }
        gl::GenFramebuffers(1, &fbo_);
        gl::GenRenderbuffers(1, &depth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glReady_ = true;
    }
    const auto t0 = std::chrono::steady_clock::now();
    ViewFrame frame;
    const bool shown = levelView(open_, level, float(kWidth) / kHeight, frame);
    if (!shown) {
        made.failed = true;
        return;
    }

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &made.texture);
    glBindTexture(GL_TEXTURE_2D, made.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.texture, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        renderer.draw(frame, kWidth, kHeight);
    } else {
        glDeleteTextures(1, &made.texture);
        made.texture = 0;
        made.failed = true;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
    glFinish(); // the cost counted is the whole of it
    lastCostMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace fe
