/*
 * Stages the ending with the heroine herself instead of a copy: start() moves her to PlayerPos,
 * makes her ignore hits and switches on Cam2, and hideHeroine() later deals with her three parts.
 */
#include "game/levels/level5/ZahakLevel5Cinematic.h"

#include "game/levels/LevelSteps.h"

namespace game {

void ZahakLevel5Cinematic::start() {
    eng::GameObject* heroine = Player.get();
    patt = heroine ? heroine->getComponent<PlayerMovement>() : nullptr;
    steps::placeAt(heroine, PlayerPos);
    // Nothing in this class sets it back, so the protection outlasts the strike.
    if (PlayerMovement* p = patt.get()) p->IsBlocking = true;
    steps::setActive(Cam2, true);
    Anim = gameObject().getComponent<eng::Animator>();
}

void ZahakLevel5Cinematic::hideHeroine() {
    hideUnlessHeroine(*this, PlayerPart1);
    hideUnlessHeroine(*this, PlayerPart2);
    hideUnlessHeroine(*this, PlayerPart3);
}

void ZahakLevel5Cinematic::describe(eng::TypeBuilder<ZahakLevel5Cinematic>& t) {
    t.field("Player", &ZahakLevel5Cinematic::Player);
    t.field("PlayerPart1", &ZahakLevel5Cinematic::PlayerPart1)
        .field("PlayerPart2", &ZahakLevel5Cinematic::PlayerPart2);
    t.field("PlayerPart3", &ZahakLevel5Cinematic::PlayerPart3);
    describeShared(t);
}

} // namespace game
