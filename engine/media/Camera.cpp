#include "engine/media/Camera.h"

#include "engine/core/Scene.h"

namespace eng {

Camera* Camera::main(const Scene& scene) {
    Camera* best = nullptr;
    for (auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (cam && cam->enabled() && (!best || cam->depth > best->depth)) best = cam;
        }
    }
    return best;
}

} // namespace eng
