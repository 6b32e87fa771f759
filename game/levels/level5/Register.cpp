// Level 5's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level5/GMLevel5.h"
#include "game/levels/level5/Level5Area6.h"
#include "game/levels/level5/ZahakCinematicScript.h"
#include "game/levels/level5/ZahakLevel5Cinematic.h"

namespace game {

void registerLevel5Types(eng::TypeRegistry& r) {
    r.add<GMLevel5>("GMLevel5");
    r.add<Level5Area6>("Level5Area6");
    r.add<ZahakLevel5Cinematic>("ZahakLevel5Cinematic");
    r.add<ZahakCinematicScript>("ZahakCinematicScript");
}

} // namespace game
