// The enemies behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerEnemiesTypes(eng::TypeRegistry& r) {
    (void)r;
}

} // namespace game
