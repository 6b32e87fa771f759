#include "game/heroine/CheckForSwipe.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"

namespace game {

namespace {
// Every soldier carries a bar: one pass finds the camera once and turns them all without
// trigonometry (the turn only shows).
class FacingBars : public eng::SceneSystem {
  public:
    explicit FacingBars(eng::Scene&) {}
    int order() const override { return 1000; } // after the crowd and the animation
    void lateFrame(float) override {
        eng::Camera* cam = nullptr;
        eng::Vec3 eye;
        bool gone = false;
        for (size_t i = 0; i < bars.size(); ++i) {
            healthBarlooking* bar = bars[i].get();
            if (!bar) {
                gone = true;
                continue;
            }
            if (!bar->started() || !bar->isActiveAndEnabled()) continue;
            if (!cam) {
                if (!(cam = eng::Camera::main(bar->scene()))) return;
                eye = cam->gameObject().position(); // turning bars never moves it
            }
            eng::GameObject& o = bar->gameObject();
            const eng::Vec3 d = eye - o.position();
            if (d.lengthSq() >= 1e-12f) o.setRotation(eng::Quat::facing(d));
        }
        // Destroyed bars leave in one sweep, so a crowd unloads in linear time.
        if (gone) std::erase_if(bars, [](const eng::Ref<healthBarlooking>& r) { return !r; });
    }
    std::vector<eng::Ref<healthBarlooking>> bars;
};
} // namespace

void healthBarlooking::onEnabled() {
    if (listed_) return;
    listed_ = true;
    scene().system<FacingBars>().bars.push_back(this);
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
        // The limit itself is not a swipe: with the default 50, going from x 200 to 250 stops
        // here, while 200 to 149 gives -51 and logs a left swipe. Negating the test also stops a
        // NaN.
        if (!(std::fabs(travel) > MinSwipeDistance)) return;
        log().line(travel >= 0 ? "Right Swipe" : "Left Swipe");
    }
}

} // namespace game
