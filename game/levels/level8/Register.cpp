// Level 8's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level8/KarvashCinematic.h"

namespace game {

// GMLevel8 is registered with the shared values it owns.
void registerLevel8Types(eng::TypeRegistry& r) {
    r.add<KarvashCinematic>("KarvashCinematic");
}

} // namespace game
