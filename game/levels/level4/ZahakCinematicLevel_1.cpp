/*
 * Runs a staged walk-in that ends in a fight. start() puts the object on Position1 and raises
 * CanWalk, frame() widens the camera and keeps steering the agent to Position2, and onEnter()
 * stops the walk and releases the enemies. The animator, the agent and Reina's AI are looked up in
 * start() and reused by the later steps.
 */
#include "game/levels/level4/ZahakCinematicLevel_1.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level4/Lvl4Areas.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Tags.h"

namespace game {

// Looked up afresh on each call; null when ZakCam is unset, gone or carries no camera, and callers
// then skip the zoom.
eng::Camera* ZahakCinematicLevel_1::camera() const {
    eng::GameObject* cam = ZakCam.get();
    return cam ? cam->getComponent<eng::Camera>() : nullptr;
}

void ZahakCinematicLevel_1::start() {
    if (eng::Camera* cam = camera()) cam->fieldOfView = StartFieldOfView;
    CanWalk = true;
    if (eng::GameObject* r = Reina.get()) Rai = r->getComponent<ReinaAI>();
    Anim = gameObject().getComponent<eng::Animator>();
    NavAgent = gameObject().getComponent<eng::NavAgent>();
    steps::placeAt(&gameObject(), Position1);
}

void ZahakCinematicLevel_1::frame() {
    if (eng::Camera* cam = camera()) {
        // Opening from 2 at 0.5 a second passes 8 after about 12 seconds of frame time; from then
        // on the camera object is switched off.
        if (cam->fieldOfView <= WidestFieldOfView)
            cam->fieldOfView += time().deltaTime * Widening;
        else if (eng::GameObject* o = ZakCam.get())
            o->setActive(false);
    }
    if (eng::Animator* a = Anim.get()) a->setBool(anim::CanWalk, CanWalk);
    steps::walkTo(NavAgent, Position2);
}

// The collider tested is the mark's own, told by its tag, not the heroine's.
void ZahakCinematicLevel_1::onEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(tags::Position2)) return;
    CanWalk = false;
    if (eng::GameObject* heroine = TargetPlayer.get()) Pmov = heroine->getComponent<PlayerMovement>();
    if (PlayerMovement* p = Pmov.get()) p->IsBlocking = false;
    // With the agent off, the walkTo() that frame() still calls has no effect, so he stays where
    // he arrived.
    if (eng::NavAgent* nav = NavAgent.get()) nav->setEnabled(false);
    if (eng::GameObject* cam = ZakCam.get()) gameObject().faceTowards(cam->position());
    wakeSoldiers(Enemy, ReleasedSoldiers, E2ai);
    // Reina may already have fallen while Zahak walked in: a dead boss is not sent again.
    ReinaAI* reina = Rai.get();
    // A Reina without an RHscript counts as alive and is sent.
    if (reina && !(reina->RHscript && reina->RHscript->IsDead)) reina->CanChase = true;
    steps::setActive(barrier3, true);
}

void ZahakCinematicLevel_1::describe(eng::TypeBuilder<ZahakCinematicLevel_1>& t) {
    t.field("TargetPlayer", &ZahakCinematicLevel_1::TargetPlayer)
        .field("Enemy", &ZahakCinematicLevel_1::Enemy);
    t.field("barrier3", &ZahakCinematicLevel_1::barrier3).field("Reina", &ZahakCinematicLevel_1::Reina);
    t.field("CanWalk", &ZahakCinematicLevel_1::CanWalk).field("ZakCam", &ZahakCinematicLevel_1::ZakCam);
    t.field("Position1", &ZahakCinematicLevel_1::Position1)
        .field("Position2", &ZahakCinematicLevel_1::Position2);
}

} // namespace game
