/*
 * Starts Zahak's walk-in when the heroine enters, using the cinematic component that start looked
 * up beforehand.
 */
#include "game/levels/level4/Lvl4Area6.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level4/ZahakCinematicLevel_1.h"
#include "game/vocabulary/Tags.h"

namespace game {

void Lvl4Area6::start() {
    // Zahak's object is inactive until the heroine comes; its components are there all the same.
    if (eng::GameObject* z = Zahak.get()) Cinematic1 = z->getComponent<ZahakCinematicLevel_1>();
}

void Lvl4Area6::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    steps::setActive(Zahak, true);
    steps::setActive(ZakCam1, true);
    // Enabled after Zahak's object has been made active, since the component sits on it.
    if (ZahakCinematicLevel_1* c = Cinematic1.get()) c->setEnabled(true);
    // Taken from the entering object each time, so it needs no designer's reference; without the
    // component the flag is skipped.
    Pmov = other.gameObject().getComponent<PlayerMovement>();
    if (PlayerMovement* p = Pmov.get()) p->IsBlocking = true;
}

void Lvl4Area6::describe(eng::TypeBuilder<Lvl4Area6>& t) {
    t.field("Zahak", &Lvl4Area6::Zahak).field("ZakCam1", &Lvl4Area6::ZakCam1);
}

} // namespace game
