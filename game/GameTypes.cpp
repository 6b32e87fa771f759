#include "game/GameTypes.h"

#include "engine/core/ProcessValues.h"
#include "engine/core/Type.h"
#include "game/heroine/ResetKatiya.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

void registerHeroineTypes(eng::TypeRegistry& r);
void registerEnemiesTypes(eng::TypeRegistry& r);
void registerMenusTypes(eng::TypeRegistry& r);
void registerLevelsTypes(eng::TypeRegistry& r);

void registerGameTypes() {
    auto& r = eng::TypeRegistry::instance();
    if (r.find("ResetKatiya")) return;
    shared::registerSharedValues();
    // Each folder registers its behaviours, one line each, under the names scene files use.
    registerHeroineTypes(r);
    registerEnemiesTypes(r);
    registerMenusTypes(r);
    registerLevelsTypes(r);
}

void resetProcessValues() {
    eng::ProcessValues::instance().resetAll();
    ResetKatiya::instance = nullptr; // a reference, so not among the printable values
}

} // namespace game
