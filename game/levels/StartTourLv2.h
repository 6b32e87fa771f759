#pragma once
// The opening-tour start of level 2: StartTour's rule with a pair of flags of its own, so that
// playing one level's tour never skips the other's.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class StartTourLv2 : public eng::Behaviour, public shared::StartTourLv2 {
  public:
    eng::Ref<eng::GameObject> TourCamera;
    eng::Ref<eng::GameObject> TourLine;
    eng::Ref<eng::GameObject> CinematicCanvas;

    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<StartTourLv2>& t) {
        t.field("TourCamera", &StartTourLv2::TourCamera)
            .field("TourLine", &StartTourLv2::TourLine)
            .field("CinematicCanvas", &StartTourLv2::CinematicCanvas);
    }
};

} // namespace game
