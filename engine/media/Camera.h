#pragma once
// A camera: the window renders from the enabled, active camera of highest depth.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

class Scene;

class Camera : public Behaviour {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float depth = 0.0f;

    /// The camera the scene is seen through, or null: the enabled, active one of highest depth
    /// (the first in scene order among equals). Costs the number of cameras, not of objects.
    static Camera* main(const Scene& scene);

    void onEnabled() override;
    void onDisabled() override;

    static void describe(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView).field("depth", &Camera::depth);
    }
};

} // namespace eng
