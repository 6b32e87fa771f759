// Screen transitions and flashes shared by several levels.
#include "engine/core/Type.h"

namespace game {

void registerTransitionTypes(eng::TypeRegistry& r) { (void)r; }

} // namespace game
