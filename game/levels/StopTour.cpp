/*
 * Clears the running flag that Flow1ActivatorScript reads, then hides the tour objects;
 * CinematicPlayed stays set, preventing a replay.
 */
#include "game/levels/StopTour.h"

#include "engine/physics/Collider.h"
#include "game/levels/StartTour.h"
#include "game/vocabulary/Tags.h"

namespace game {

void StopTour::onEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(tags::TCam)) return;
    StartTour::IsRunning = false;
    tour::show(TourCamera, TourLine, CinematicCanvas, false);
}

} // namespace game
