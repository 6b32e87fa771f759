// The menus behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerMenusTypes(eng::TypeRegistry& r) {
    (void)r;
}

} // namespace game
