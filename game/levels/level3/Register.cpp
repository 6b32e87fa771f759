// Level 3's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level3/GMlv3.h"
#include "game/levels/level3/Level3Cinematic.h"
#include "game/levels/level3/PlayerTriggerAreas.h"

namespace game {

void registerLevel3Types(eng::TypeRegistry& r) {
    r.add<GMlv3>("GMlv3");
    r.add<Level3Cinematic>("Level3Cinematic");
    r.add<PlayerTriggerArea2>("PlayerTriggerArea2");
    r.add<PlayerTriggerArea3>("PlayerTriggerArea3");
    r.add<PlayerTriggerArea4>("PlayerTriggerArea4");
    r.add<PlayerTriggerArea5>("PlayerTriggerArea5");
}

} // namespace game
