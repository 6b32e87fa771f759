/*
 * Keeps a list of cameras per scene and picks the one to look through from it. Cameras enter the
 * list when enabled and leave it when disabled, and main() checks each entry again before
 * choosing.
 */
#include "engine/media/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
// The scene's enabled, active cameras, so that finding the main one never walks the scene.
class CameraSet : public SceneSystem {
  public:
    explicit CameraSet(Scene&) {}
    int order() const override { return 0; }
    std::vector<Ref<Camera>> cameras;
};
} // namespace

void Camera::onEnabled() {
    auto& set = scene().system<CameraSet>().cameras;
    // Enabling twice must not list the camera twice.
    if (std::find(set.begin(), set.end(), Ref<Camera>(this)) == set.end()) set.push_back(this);
}

void Camera::onDisabled() {
    // The same pass drops references whose camera is already gone.
    if (auto* set = scene().findSystem<CameraSet>())
        set->cameras.erase(std::remove_if(set->cameras.begin(), set->cameras.end(),
                                          [this](const Ref<Camera>& r) { return !r || r.get() == this; }),
                           set->cameras.end());
}

Camera* Camera::main(const Scene& scene) {
    auto* set = scene.findSystem<CameraSet>();
    if (!set) return nullptr;
    Camera* best = nullptr;
    for (const Ref<Camera>& r : set->cameras) {
        Camera* cam = r.get();
        if (!cam || !cam->isActiveAndEnabled() || cam->gameObject().isDestroyed()) continue;
        // Among depths 0, 2 and 2, the two deepest tie and the lower sequence number wins, so the
        // result does not depend on the order in which cameras were enabled.
        if (!best || cam->depth > best->depth ||
            (cam->depth == best->depth && cam->gameObject().sequence() < best->gameObject().sequence()))
            best = cam;
    }
    return best;
}

} // namespace eng
