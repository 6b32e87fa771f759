#pragma once
// Level 5's closing cinematic, on Zahak's object: enabled by his AI once he is dead. The heroine
// is placed before him, ignores hits, and her parts vanish at his strike.
#include "engine/core/Type.h"
#include "game/heroine/PlayerMovement.h"
#include "game/levels/ClosingCinematic.h"

namespace game {

class ZahakLevel5Cinematic : public ClosingCinematic {
  public:
    eng::Ref<eng::GameObject> Player;
    eng::Ref<PlayerMovement> patt;
    eng::Ref<eng::GameObject> PlayerPart1;
    eng::Ref<eng::GameObject> PlayerPart2;
    eng::Ref<eng::GameObject> PlayerPart3;

    void start() override;
    static void describe(eng::TypeBuilder<ZahakLevel5Cinematic>& t);

  protected:
    void hideHeroine() override;
};

} // namespace game
