#pragma once
// Zahak's walk-in in level 4: he walks from one mark to another while the walk-in camera slowly
// widens; on arrival the heroine can be hit again, four soldiers and Reina attack and a barrier
// closes behind her.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/media/Camera.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/ChasingBosses.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/heroine/PlayerMovement.h"

namespace game {

class ZahakCinematicLevel_1 : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> NavAgent;
    eng::Ref<eng::GameObject> TargetPlayer;
    eng::Ref<PlayerMovement> Pmov;
    /// Exactly the first four are released on arrival.
    std::vector<eng::Ref<eng::GameObject>> Enemy = std::vector<eng::Ref<eng::GameObject>>(ReleasedSoldiers);
    eng::Ref<eng::GameObject> barrier3;
    eng::Ref<eng::GameObject> Reina;
    eng::Ref<ReinaAI> Rai;
    eng::Ref<Enemy2AI> E2ai;
    bool CanWalk = false;
    eng::Ref<eng::GameObject> ZakCam;
    eng::Ref<eng::GameObject> Position1;
    eng::Ref<eng::GameObject> Position2;

    static constexpr int ReleasedSoldiers = 4;
    /// The walk-in camera opens from StartFieldOfView at Widening degrees a second ...
    static constexpr float StartFieldOfView = 2.0f;
    static constexpr float Widening = 0.5f;
    /// ... and switches off once past this.
    static constexpr float WidestFieldOfView = 8.0f;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<ZahakCinematicLevel_1>& t);

  private:
    eng::Camera* camera() const;
};

} // namespace game
