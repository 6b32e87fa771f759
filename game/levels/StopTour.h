#pragma once
// Ends the opening tour when the tour camera's "TCam" collider reaches this volume.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class StopTour : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> TourCamera;
    eng::Ref<eng::GameObject> TourLine;
    eng::Ref<eng::GameObject> CinematicCanvas;

    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<StopTour>& t) {
        t.field("TourCamera", &StopTour::TourCamera)
            .field("TourLine", &StopTour::TourLine)
            .field("CinematicCanvas", &StopTour::CinematicCanvas);
    }
};

} // namespace game
