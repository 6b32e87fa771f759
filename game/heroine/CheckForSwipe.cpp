#include "game/heroine/CheckForSwipe.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"

namespace game {

void healthBarlooking::frame() {
    // Every soldier carries one: the turn goes without trigonometry (it only shows).
    eng::Camera* cam = eng::Camera::main(scene());
    if (!cam) return;
    eng::GameObject& o = gameObject();
    const eng::Vec3 d = cam->gameObject().position() - o.position();
    if (d.lengthSq() < 1e-12f) return;
    o.setRotation(eng::Quat::facing(d));
}

namespace {
std::string format(float x, float y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", x, y);
    return buf;
}
std::string format(eng::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
}
} // namespace

void CheckForSwipe::frame() {
    const auto& touches = input().touches;
    if (touches.empty()) return;
    const eng::Touch& touch = touches.front();
    if (touch.phase == eng::TouchPhase::Began) {
        StartPos = {touch.position.x, touch.position.y, 0};
        log().line(format(StartPos));
    }
    if (touch.phase == eng::TouchPhase::Ended) {
        log().line(format(touch.position.x, touch.position.y));
        float travel = touch.position.x - StartPos.x; // vertical travel does not count
        if (!(std::fabs(travel) > MinSwipeDistance)) return;
        log().line(travel >= 0 ? "Right Swipe" : "Left Swipe");
    }
}

} // namespace game
