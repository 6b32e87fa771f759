// Level 2's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/level2/DazbogCinematioc.h"
#include "game/levels/level2/Flowchart1Level2.h"
#include "game/levels/level2/GMlevel2.h"
#include "game/levels/level2/Gates.h"
#include "game/levels/level2/SquadAreas.h"
#include "game/levels/level2/katdialogue.h"

namespace game {

// Scene files refer to each type by the string, so renaming a C++ class must leave its string
// unchanged or the scenes that use it no longer match.
void registerLevel2Types(eng::TypeRegistry& r) {
    r.add<GMlevel2>("GMlevel2");
    r.add<DazbogCinematioc>("DazbogCinematioc");
    // The bases SquadArea and Gate are absent because they only carry shared behaviour; a new area
    // needs its own class, its own describe and its own line here.
    r.add<AreaActivator1Script>("AreaActivator1Script");
    r.add<AreaActivator2Script>("AreaActivator2Script");
    r.add<AreaActivator3>("AreaActivator3");
    r.add<AreaActivator4>("AreaActivator4");
    r.add<AreaActivator5>("AreaActivator5");
    r.add<AreaActivator6>("AreaActivator6");
    r.add<AreaActivator7>("AreaActivator7");
    r.add<AreaActivator8>("AreaActivator8");
    r.add<Lv2AreaActivator1>("Lv2AreaActivator1");
    r.add<Lv2AreaActivator2>("Lv2AreaActivator2");
    r.add<Lv2AreaActivator3>("Lv2AreaActivator3");
    r.add<Lv2AreaActivator4>("Lv2AreaActivator4");
    r.add<Flowchart1Level2>("Flowchart1Level2");
    r.add<katdialogue>("katdialogue");
}

} // namespace game
