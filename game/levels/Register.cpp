// The level behaviours, under the names scene files use: one registration per level folder.
#include "engine/core/Type.h"

namespace game {

void registerTransitionTypes(eng::TypeRegistry& r);
void registerLevel1Types(eng::TypeRegistry& r);
void registerLevel2Types(eng::TypeRegistry& r);
void registerLevel3Types(eng::TypeRegistry& r);
void registerLevel4Types(eng::TypeRegistry& r);
void registerLevel5Types(eng::TypeRegistry& r);
void registerLevel6Types(eng::TypeRegistry& r);
void registerLevel7Types(eng::TypeRegistry& r);
void registerLevel8Types(eng::TypeRegistry& r);

void registerLevelsTypes(eng::TypeRegistry& r) {
    registerTransitionTypes(r);
    registerLevel1Types(r);
    registerLevel2Types(r);
    registerLevel3Types(r);
    registerLevel4Types(r);
    registerLevel5Types(r);
    registerLevel6Types(r);
    registerLevel7Types(r);
    registerLevel8Types(r);
}

} // namespace game
