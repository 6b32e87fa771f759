#include "game/levels/StartTour.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void StartTour::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other) || CinematicPlayed) return;
    IsRunning = true;
    CinematicPlayed = true;
    tour::show(TourCamera, TourLine, CinematicCanvas, true);
}

} // namespace game
