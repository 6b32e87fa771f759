// The enemies behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/enemies/BlockingBosses.h"
#include "game/enemies/ChasingBosses.h"
#include "game/enemies/CoinPickups.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/FirstLevelBosses.h"
#include "game/enemies/GeopardoAI.h"
#include "game/enemies/SquadSoldiers.h"
#include "game/enemies/WaypointSoldiers.h"

namespace game {

void registerEnemiesTypes(eng::TypeRegistry& r) {
    r.add<Enemy2AI>("Enemy2AI");
    r.add<Good_SoldierAI>("Good_SoldierAI");
    r.add<EnemyLv6AI>("EnemyLv6AI");
    r.add<Enemy1AI>("Enemy1AI");
    r.add<SoldierAI>("SoldierAI");
    r.add<Dazbog_Soldiers>("Dazbog_Soldiers");
    r.add<BiluAIScript>("BiluAIScript");
    r.add<FlinAIScript>("FlinAIScript");
    r.add<BiluActivator>("BiluActivator");
    r.add<DazbogAI>("DazbogAI");
    r.add<VulkanAI>("VulkanAI");
    r.add<ReinaAI>("ReinaAI");
    r.add<ZahakAI>("ZahakAI");
    r.add<VulkanActivator>("VulkanActivator");
    r.add<GeopardoAI>("GeopardoAI");
    r.add<GuenaAI>("GuenaAI");
    r.add<AsmodeousAI>("AsmodeousAI");
    r.add<TaniAI>("TaniAI");
    r.add<KarvashAI>("KarvashAI");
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
}

} // namespace game
