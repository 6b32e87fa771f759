/*
 * Runs the entrance as two steps per frame: the lens sweep and the walk towards Position1. CanWalk
 * links them to the trigger: start() sets it, frame() passes it to the animator and sweeps only
 * while it holds, and onEnter() clears it.
 */
#include "game/levels/level8/KarvashCinematic.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Tags.h"

namespace game {

void KarvashCinematic::start() {
    if (CinematicCam) CinematicCam->fieldOfView = StartFieldOfView;
    CanWalk = true;
    Cinematic = true;
    Anim = gameObject().getComponent<eng::Animator>();
    if (Anim) Anim->speed = WalkPlayback;
    NavAgent = gameObject().getComponent<eng::NavAgent>();
}

void KarvashCinematic::frame() {
    if (Anim) Anim->setBool(anim::CanWalk, CanWalk);
    if (CanWalk && CinematicCam) {
        const float dt = time().deltaTime;
        bool narrow = !Cinematic;
        if (Cinematic) {
            // A local flag carries the turn, so one frame can do both halves: at 29.8 with dt 0.5
            // the view widens to 30.3, turns, and narrows back to 29.8.
            x = CinematicCam->fieldOfView += dt;
            // Reaching the widest turns back within the same frame.
            if (x >= WidestFieldOfView) {
                Cinematic = false;
                narrow = true;
            }
        }
        if (narrow) {
            x = CinematicCam->fieldOfView -= dt;
            // The lower turn only takes effect on the next frame, unlike the upper one.
            if (x <= NarrowestFieldOfView) Cinematic = true;
        }
    }
    if (NavAgent && Position1 && NavAgent->isActiveAndEnabled())
        NavAgent->setDestination(Position1->position());
}

void KarvashCinematic::onEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(tags::Navigation)) return;
    // The animator gets this value at the next frame().
    CanWalk = false;
    if (NavAgent) NavAgent->stop();
    steps::setActive(FlowChart1, true);
}

void KarvashCinematic::describe(eng::TypeBuilder<KarvashCinematic>& t) {
    t.field("Position1", &KarvashCinematic::Position1)
        .field("CanWalk", &KarvashCinematic::CanWalk)
        .field("CinematicCam", &KarvashCinematic::CinematicCam)
        .field("FlowChart1", &KarvashCinematic::FlowChart1)
        .field("Cinematic", &KarvashCinematic::Cinematic)
        .field("x", &KarvashCinematic::x);
}

} // namespace game
