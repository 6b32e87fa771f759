// The heroine behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/heroine/CheckForSwipe.h"
#include "game/heroine/NewRodazScript.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/PlayerMovement.h"
#include "game/heroine/ResetKatiya.h"
#include "game/heroine/ReviveByWatchingVideo.h"
#include "game/heroine/TrainingDummy.h"

namespace game {

void registerHeroineTypes(eng::TypeRegistry& r) {
    r.add<PlayerMovement>("PlayerMovement");
    r.add<PlayerAttributes>("PlayerAttributes");
    r.add<ReviveByWatchingVideo>("ReviveByWatchingVideo");
    r.add<ResetKatiya>("ResetKatiya");
    r.add<NewRodazScript>("NewRodazScript");
    r.add<RodazDamageScript>("RodazDamageScript");
    r.add<healthBarlooking>("healthBarlooking");
    r.add<CheckForSwipe>("CheckForSwipe");
    r.add<TrainingDummy>("TrainingDummy");
}

} // namespace game
