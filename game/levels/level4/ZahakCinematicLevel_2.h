#pragma once
// Level 4's closing cinematic, on Zahak's object: the heroine's parts are hidden and a copy of her
// stands in, which vanishes at Zahak's strike.
#include "engine/core/Type.h"
#include "game/levels/ClosingCinematic.h"

namespace game {

class ZahakCinematicLevel_2 : public ClosingCinematic {
  public:
    eng::Ref<eng::GameObject> Dis1;
    eng::Ref<eng::GameObject> Dis2;
    eng::Ref<eng::GameObject> Dis3;
    eng::Prefab PlayerPrefab;
    /// The copy made when the cinematic starts.
    eng::Ref<eng::GameObject> PP;

    void start() override;
    static void describe(eng::TypeBuilder<ZahakCinematicLevel_2>& t);

  protected:
    void hideHeroine() override;
};

} // namespace game
