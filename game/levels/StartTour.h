#pragma once
// Starts the opening tour of level 1: the first time the heroine stands in this volume after the
// game is launched, the tour camera, its path and the cinematic layer come on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class StartTour : public eng::Behaviour, public shared::StartTour {
  public:
    eng::Ref<eng::GameObject> TourCamera;
    eng::Ref<eng::GameObject> TourLine;
    eng::Ref<eng::GameObject> CinematicCanvas;

    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<StartTour>& t) {
        t.field("TourCamera", &StartTour::TourCamera)
            .field("TourLine", &StartTour::TourLine)
            .field("CinematicCanvas", &StartTour::CinematicCanvas);
    }
};

namespace tour {
/// The tour's camera, path and cinematic layer are switched together.
inline void show(const eng::Ref<eng::GameObject>& camera, const eng::Ref<eng::GameObject>& line,
                 const eng::Ref<eng::GameObject>& canvas, bool on) {
    for (const auto* o : {&camera, &line, &canvas})
        steps::setActive(*o, on);
}
} // namespace tour

} // namespace game
