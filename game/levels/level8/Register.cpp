// Level 8's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/levels/level8/KarvashCinematic.h"

namespace game {

void registerLevel8Types(eng::TypeRegistry& r) {
    r.add<GMLevel8>("GMLevel8");
    r.add<KarvashCinematic>("KarvashCinematic");
}

} // namespace game
