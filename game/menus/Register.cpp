// The menus behaviours, under the names scene files use.
#include "engine/core/Type.h"
#include "game/menus/AdsCall.h"
#include "game/menus/ButtonsScript.h"
#include "game/menus/CarouselPages.h"
#include "game/menus/KarvashLink.h"
#include "game/menus/LevelChecking.h"
#include "game/menus/NewLevelSelection.h"
#include "game/menus/NewShopScript.h"
#include "game/menus/NewUpgradeScript.h"
#include "game/menus/RewardScript.h"
#include "game/menus/SceneLoad.h"
#include "game/menus/ShowPauseItems.h"
#include "game/menus/ShownWithParent.h"
#include "game/menus/StoreDetails.h"
#include "game/menus/StoreScript.h"
#include "game/menus/StoreTabs.h"
#include "game/menus/UltraShopScript.h"
#include "game/menus/UltraUpgradeScript.h"
#include "game/menus/UpgradeScript.h"

namespace game {

void registerMenusTypes(eng::TypeRegistry& r) {
    r.add<ButtonsScript>("ButtonsScript");
    r.add<StoreDetails>("StoreDetails");
    r.add<LevelChecking>("LevelChecking");
    r.add<ShowPauseItems>("ShowPauseItems");
    r.add<KarvashLink>("KarvashLink");
    r.add<NewLevelSelection>("NewLevelSelection");
    r.add<SceneLoad>("SceneLoad");
    r.add<LoadPlayScene>("LoadPlayScene");
    r.add<StartLv2>("StartLv2");
    r.add<UltraShopScript>("UltraShopScript");
    r.add<NewShopScript>("NewShopScript");
    r.add<StoreScript>("StoreScript");
    r.add<UltraNewStore>("UltraNewStore");
    r.add<NewStoreScript>("NewStoreScript");
    r.add<UltraUpgradeScript>("UltraUpgradeScript");
    r.add<NewUpgradeScript>("NewUpgradeScript");
    r.add<UpgradeScript>("UpgradeScript");
    r.add<AdsCall>("AdsCall");
    r.add<RewardScript>("RewardScript");
    r.add<CarouselPages>("CarouselPages");
    r.add<ShownWithParent>("ShownWithParent");
}

} // namespace game
