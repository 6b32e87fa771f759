// Level 1's behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerLevel1Types(eng::TypeRegistry& r) { (void)r; }

} // namespace game
