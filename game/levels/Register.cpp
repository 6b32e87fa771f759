// The levels behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerLevelsTypes(eng::TypeRegistry& r) {
    (void)r;
}

} // namespace game
