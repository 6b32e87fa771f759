#include "game/heroine/ReviveByWatchingVideo.h"

#include "engine/core/World.h"
#include "game/heroine/ResetKatiya.h"

namespace game {

void ReviveByWatchingVideo::ShowRewardedideo() {
    // The revive happens at once and costs no gems; the advert that pays for it comes after.
    if (ResetKatiya* screen = ResetKatiya::instance.get()) screen->ReviveByAdvert();
    world().time().timeScale = 0;
}

} // namespace game
