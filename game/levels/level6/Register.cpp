// Level 6's behaviours, under the names scene files use.
#include "engine/core/Type.h"

namespace game {

void registerLevel6Types(eng::TypeRegistry& r) { (void)r; }

} // namespace game
