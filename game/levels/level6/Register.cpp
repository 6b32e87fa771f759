// Level 6's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/LevelExits.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level6/Lvl6Areas.h"

namespace game {

void registerLevel6Types(eng::TypeRegistry& r) {
    r.add<GMLevel6>("GMLevel6");
    r.add<Lvl6Area1>("Lvl6Area1");
    r.add<Lvl6Area2>("Lvl6Area2");
    r.add<Lvl6Area3>("Lvl6Area3");
    r.add<Lvl6Area4>("Lvl6Area4");
    r.add<Lvl6Area5>("Lvl6Area5");
    r.add<Lvl6Area6>("Lvl6Area6");
    r.add<LoadLevel7>("LoadLevel7");
}

} // namespace game
