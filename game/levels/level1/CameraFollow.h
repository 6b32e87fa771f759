#pragma once
// Keeps the gameplay camera at a fixed offset from the heroine, looking at her. The camera never
// turns with her, so "up" on the stick always walks the same way across the screen.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class CameraFollow : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Target;
    eng::Vec3 Offset{0, 9, -8};
    /// Height above the target's feet that the camera looks at.
    float LookHeight = 1.0f;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<CameraFollow>& t) {
        t.field("Target", &CameraFollow::Target).field("Offset", &CameraFollow::Offset);
        t.field("LookHeight", &CameraFollow::LookHeight);
    }
};

} // namespace game
