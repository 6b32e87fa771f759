#pragma once
// Level 7's manager: follows the pause and switches the healing fountain on a cycle counted in
// frames, not in game time, so it keeps turning while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/menus/ButtonsScript.h"

namespace game {

class GMLevel7 : public eng::Behaviour {
  public:
    /// The counter gains this share of the physics step every frame.
    static constexpr float StepShare = 0.1f;
    /// The fountain is on from this count until the cycle ends at `CycleEnd`.
    static constexpr float FountainOnAt = 3.5f;
    static constexpr float CycleEnd = 4.0f;

    eng::Ref<eng::GameObject> HealthFountain;
    eng::Ref<eng::GameObject> ButtonScriptGameObject;
    eng::Ref<ButtonsScript> BScript;
    float timeCurrent = 0;
    /// Set at start; the cycle does not depend on it.
    float TimeInterval = 0;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GMLevel7>& t);
};

} // namespace game
