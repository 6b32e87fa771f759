// Level 1's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/StartTour.h"
#include "game/levels/StartTourLv2.h"
#include "game/levels/StopTour.h"
#include "game/levels/level1/BiluAreabarrier.h"
#include "game/levels/level1/CameraFollow.h"
#include "game/levels/level1/FlinReady.h"
#include "game/levels/level1/Flow1ActivatorScript.h"
#include "game/levels/level1/Flowchart5Actiivator.h"
#include "game/levels/level1/GM.h"
#include "game/levels/level1/SoldierAreas.h"

namespace game {

void registerLevel1Types(eng::TypeRegistry& r) {
    r.add<GM>("GM");
    r.add<Area1Script>("Area1Script");
    r.add<GoodSoldierArea>("GoodSoldierArea");
    r.add<BadSoldierArea>("BadSoldierArea");
    r.add<BiluAreabarrier>("BiluAreabarrier");
    r.add<FlinReady>("FlinReady");
    r.add<Flow1ActivatorScript>("Flow1ActivatorScript");
    r.add<Flowchart5Actiivator>("Flowchart5Actiivator");
    r.add<CameraFollow>("CameraFollow");
    // The tour triggers.
    r.add<StartTour>("StartTour");
    r.add<StopTour>("StopTour");
    r.add<StartTourLv2>("StartTourLv2");
}

} // namespace game
