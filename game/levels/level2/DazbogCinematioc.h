#pragma once
// The Dazbog cinematic of level 2, on the Dazbog object: shows him from the cinematic camera,
// attacking, and removes him 4 s later.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class DazbogCinematioc : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> DazbogCamera;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> ppeff;

    static constexpr float RemoveAfter = 4.0f;

    void start() override;
    /// Safe to call every frame: the first call's removal wins.
    void StartCinematic();

    static void describe(eng::TypeBuilder<DazbogCinematioc>& t);
};

} // namespace game
