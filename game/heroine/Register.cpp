// The heroine behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerHeroineTypes(eng::TypeRegistry& r) {
    (void)r;
}

} // namespace game
