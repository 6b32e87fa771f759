#include "game/levels/level8/KarvashCinematic.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level8/GMLevel8.h"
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
    // Not over the final cinematic, which a second visit in one run goes straight to.
    steps::setActive(CinematicCanvas, CanWalk && !GMLevel8::PlayCinematic2);
    if (Anim) Anim->setBool(anim::CanWalk, CanWalk);
    if (CanWalk && CinematicCam) {
        const float dt = time().deltaTime;
        bool narrow = !Cinematic;
        if (Cinematic) {
            x = CinematicCam->fieldOfView += dt;
            // Reaching the widest turns back within the same frame.
            if (x >= WidestFieldOfView) {
                Cinematic = false;
                narrow = true;
            }
        }
        if (narrow) {
            x = CinematicCam->fieldOfView -= dt;
            if (x <= NarrowestFieldOfView) Cinematic = true;
        }
    }
    if (NavAgent && Position1 && NavAgent->isActiveAndEnabled())
        NavAgent->setDestination(Position1->position());
}

void KarvashCinematic::onEnter(eng::Collider& other) {
    if (other.gameObject().compareTag(tags::Navigation)) arrive();
}

void KarvashCinematic::arrive() {
    CanWalk = false;
    if (NavAgent) NavAgent->stop();
    steps::setActive(FlowChart1, true);
    steps::setActive(CinematicCanvas, false);
}

void KarvashCinematic::Skip() {
    if (!CanWalk || !Position1) return;
    const eng::Vec3 mark = Position1->position();
    if (NavAgent && NavAgent->isActiveAndEnabled())
        NavAgent->warp(mark);
    else
        gameObject().setPosition(mark);
    arrive();
}

void KarvashCinematic::describe(eng::TypeBuilder<KarvashCinematic>& t) {
    t.field("Position1", &KarvashCinematic::Position1)
        .field("CanWalk", &KarvashCinematic::CanWalk)
        .field("CinematicCam", &KarvashCinematic::CinematicCam)
        .field("FlowChart1", &KarvashCinematic::FlowChart1)
        .field("Cinematic", &KarvashCinematic::Cinematic)
        .field("x", &KarvashCinematic::x)
        .field("CinematicCanvas", &KarvashCinematic::CinematicCanvas);
    t.op("Skip", &KarvashCinematic::Skip);
}

} // namespace game
