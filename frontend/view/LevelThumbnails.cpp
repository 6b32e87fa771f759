#include "frontend/view/LevelThumbnails.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessValues.h"
#include "engine/core/World.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/SceneView.h"

namespace fe {

std::string levelSceneName(int level) {
    return "Lvl" + std::to_string(level);
}

namespace {

/// True when the straight line from `a` to `b` passes through a wall or a barrier of the picture.
bool sightBlocked(const pic::Picture& picture, eng::Vec3 a, eng::Vec3 b) {
    for (const pic::Figure& f : picture.figures) {
        if (f.shape != pic::Figure::Shape::Wall && f.shape != pic::Figure::Shape::Barrier) continue;
        // Into the box's own frame: centred on it and turned back by its yaw.
        const eng::Quat back = eng::Quat::fromAxisAngle({0, 1, 0}, -f.yaw);
        const eng::Vec3 p = back.rotate(a - f.center), d = back.rotate(b - a);
        const eng::Vec3 half = f.size * 0.5f;
        float t0 = 0, t1 = 1;
        bool missed = false;
        for (int axis = 0; axis < 3 && !missed; ++axis) {
            const float o = axis == 0   ? p.x
                            : axis == 1 ? p.y
                                        : p.z,
                        v = axis == 0   ? d.x
                            : axis == 1 ? d.y
                                        : d.z;
            const float h = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
            if (std::fabs(v) < 1e-6f) {
                missed = std::fabs(o) > h;
                continue;
            }
            float lo = (-h - o) / v, hi = (h - o) / v;
            if (lo > hi) std::swap(lo, hi);
            t0 = std::max(t0, lo), t1 = std::min(t1, hi);
            missed = t0 > t1;
        }
        if (!missed) return true;
    }
    return false;
}

} // namespace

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
    // From one side or the other, and higher, until nothing stands between the eye and her feet.
    auto eyeFor = [&](float turn, float pitchDegrees) {
        const eng::Vec3 look = eng::Quat::fromAxisAngle({0, 1, 0}, turn).rotate(ahead);
        const float pitch = pitchDegrees * eng::kDegToRad;
        return focus + look * (-std::cos(pitch) * reach) + eng::Vec3{0, std::sin(pitch) * reach, 0};
    };
    // Her feet and the near side of her ring, so that she is seen whole.
    auto seen = [&](eng::Vec3 eye) {
        eng::Vec3 toEye = eye - start;
        toEye.y = 0;
        toEye = toEye.lengthSq() > 1e-6f ? toEye.normalized() : eng::Vec3{};
        const eng::Vec3 feet = start + eng::Vec3{0, 0.05f, 0};
        return !sightBlocked(picture, eye, feet) && !sightBlocked(picture, eye, feet + toEye * 0.8f);
    };
    eng::Vec3 eye = eyeFor(kTurn, kPitch);
    bool clear = false;
    for (float pitch : {kPitch, kPitch + 14, kPitch + 28})
        for (float turn : {kTurn, -kTurn, kTurn / 2, -kTurn / 2, 0.0f})
            if (!clear && seen(eyeFor(turn, pitch))) eye = eyeFor(turn, pitch), clear = true;
    (void)aspect;
    out.hasCamera = true;
    out.eye = eye;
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

unsigned LevelThumbnails::texture(int level) {
    auto it = made_.find(level);
    if (it != made_.end()) return it->second;
    if (!wanted_ && open_) wanted_ = level;
    return 0;
}

bool LevelThumbnails::collectNext(int& level, ViewFrame& out) {
    level = std::exchange(wanted_, 0);
    if (!level || made_.count(level)) return false;
    const auto t0 = std::chrono::steady_clock::now();
    const bool shown = levelView(open_, level, float(kWidth) / kHeight, out);
    lastCostMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!shown) made_[level] = 0;
    return shown;
}

void LevelThumbnails::made(int level, unsigned texture) {
    made_[level] = texture;
}

} // namespace fe
