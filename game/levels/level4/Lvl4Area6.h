#pragma once
// The trigger before Zahak's arena: shows Zahak and the walk-in camera and starts his walk-in;
// the heroine ignores hits until he arrives. No once-only guard.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/heroine/PlayerMovement.h"

namespace game {

class ZahakCinematicLevel_1;

class Lvl4Area6 : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Zahak;
    eng::Ref<eng::GameObject> ZakCam1;
    eng::Ref<ZahakCinematicLevel_1> Cinematic1;
    eng::Ref<PlayerMovement> Pmov;

    void start() override;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Lvl4Area6>& t);
};

} // namespace game
