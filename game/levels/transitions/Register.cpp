// Screen transitions and flashes shared by several levels.
#include "engine/core/Type.h"
#include "game/levels/transitions/SceneTransition.h"
#include "game/levels/transitions/WhiteFlashScript.h"

namespace game {

void registerTransitionTypes(eng::TypeRegistry& r) {
    r.add<SceneTransition>("SceneTransition");
    r.add<WhiteFlashScript>("WhiteFlashScript");
}

} // namespace game
