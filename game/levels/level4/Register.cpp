// Level 4's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level4/GMlv4.h"
#include "game/levels/level4/Lvl4Area6.h"
#include "game/levels/level4/Lvl4Areas.h"
#include "game/levels/level4/ZahakCinematicLevel_1.h"
#include "game/levels/level4/ZahakCinematicLevel_2.h"

namespace game {

// Scene files refer to the string and not to the C++ class, so a class can be renamed freely while
// changing a string breaks every scene that uses it. A new behaviour needs its own line here.
void registerLevel4Types(eng::TypeRegistry& r) {
    r.add<GMlv4>("GMlv4");
    r.add<Lvl4Area1>("Lvl4Area1");
    r.add<Lvl4Area2>("Lvl4Area2");
    r.add<Lvl4Area3>("Lvl4Area3");
    r.add<Lvl4Area4>("Lvl4Area4");
    r.add<Lvl4Area5>("Lvl4Area5");
    r.add<Lvl4Area6>("Lvl4Area6");
    r.add<ZahakCinematicLevel_1>("ZahakCinematicLevel_1");
    r.add<ZahakCinematicLevel_2>("ZahakCinematicLevel_2");
}

} // namespace game
