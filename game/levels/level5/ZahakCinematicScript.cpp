#include "game/levels/level5/ZahakCinematicScript.h"

#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Anim.h"

namespace game {

void ZahakCinematicScript::start() {
    CanWalk = true;
    if (eng::GameObject* z = Zahak.get()) {
        ZakAnim = z->getComponent<eng::Animator>();
        Zaknav = z->getComponent<eng::NavAgent>();
    }
    steps::placeAt(Zahak.get(), Position1);
}

void ZahakCinematicScript::frame() {
    // Only true is ever sent, so clearing CanWalk would leave the animator's flag as it was.
    if (eng::Animator* a = ZakAnim.get(); a && CanWalk) a->setBool(anim::CanWalk, true);
    steps::walkTo(Zaknav, Position2);
}

void ZahakCinematicScript::describe(eng::TypeBuilder<ZahakCinematicScript>& t) {
    t.field("Zahak", &ZahakCinematicScript::Zahak).field("Position1", &ZahakCinematicScript::Position1);
    t.field("Position2", &ZahakCinematicScript::Position2)
        .field("PlayerRodaz", &ZahakCinematicScript::PlayerRodaz);
    t.field("ZakCam", &ZahakCinematicScript::ZakCam);
}

} // namespace game
