#pragma once
// A stand-alone walk-in: Zahak walks from one mark to another. Its walking flag is one for the
// whole program, and nothing clears it.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class ZahakCinematicScript : public eng::Behaviour, public shared::ZahakCinematicScript {
  public:
    eng::Ref<eng::GameObject> Zahak;
    eng::Ref<eng::GameObject> Position1;
    eng::Ref<eng::GameObject> Position2;
    eng::Ref<eng::Animator> ZakAnim;
    eng::Ref<eng::NavAgent> Zaknav;
    /// Kept for the designer; not read.
    eng::Ref<eng::GameObject> PlayerRodaz;
    eng::Ref<eng::GameObject> ZakCam;

    void start() override;
    void frame() override;
    static void describe(eng::TypeBuilder<ZahakCinematicScript>& t);
};

} // namespace game
