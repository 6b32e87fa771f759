#include "game/GameTypes.h"

#include "engine/core/ProcessValues.h"
#include "engine/core/Type.h"
#include "game/enemies/CoinPickups.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/ResetKatiya.h"
#include "game/levels/StartTour.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/menus/LevelChecking.h"
#include "game/menus/StoreDetails.h"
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
    // One line per behaviour, under the name scene files use.
    r.add<ResetKatiya>("ResetKatiya");
    r.add<StoreDetails>("StoreDetails");
    r.add<LevelChecking>("LevelChecking");
    r.add<GMLevel6>("GMLevel6");
    r.add<GMLevel8>("GMLevel8");
    r.add<StartTour>("StartTour");
    r.add<EnemyHealth>("EnemyHealth");
    r.add<EnemySoldierHealth>("EnemySoldierHealth");
    r.add<BiluHealthScript>("BiluHealthScript");
    r.add<FlinHealthScript>("FlinHealthScript");
    r.add<GeopardoHealthScript>("GeopardoHealthScript");
    r.add<VulkanHealthScript>("VulkanHealthScript");
    r.add<DazbogHealthScript>("DazbogHealthScript");
    r.add<Enemy2HealthScript>("Enemy2HealthScript");
    r.add<Coin25Script>("Coin25Script");
    r.add<Coin50Script>("Coin50Script");
    r.add<Coin100Script>("Coin100Script");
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
