#pragma once
// The advert revive's button: revives through the current death screen and stops the clock
// (the level manager restarts it once the advert has cleared the pause flag).
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class ReviveByWatchingVideo : public eng::Behaviour {
  public:
    void ShowRewardedideo();

    static void describe(eng::TypeBuilder<ReviveByWatchingVideo>& t) {
        t.op("ShowRewardedideo", &ReviveByWatchingVideo::ShowRewardedideo);
    }
};

} // namespace game
