// Level 7's behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/levels/LevelExits.h"
#include "game/levels/level7/FountainOfH.h"
#include "game/levels/level7/GMLevel7.h"

namespace game {

void registerLevel7Types(eng::TypeRegistry& r) {
    r.add<GMLevel7>("GMLevel7");
    r.add<FountainOfH>("FountainOfH");
    r.add<LoadLevel8>("LoadLevel8");
}

} // namespace game
