#include "game/enemies/CoinPickups.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/services/Store.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/SharedValues.h"
#include "game/vocabulary/Tags.h"

namespace game {

void CoinPickup::onEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    // A coin pays once, even if a second collider of hers touches it before it is gone.
    if (picked_) return;
    picked_ = true;
    if (countsLevel6Kills() && world().sceneName() == scenes::Lvl6) ++shared::GMLevel6::EnemiesKilledCount;
    // The shops, the upgrade screens, the advert reward and the full reset write "Coin" without
    // touching the running balance: start from the saved one so none of them is undone.
    shared::StoreDetails::CoinsNumber = store().getInt(keys::Coin);
    shared::StoreDetails::CoinsNumber =
        eng::Store::wrap(int64_t{shared::StoreDetails::CoinsNumber} + value());
    world().events().raise(events::CoinPicked{gameObject().position(), value()});
    events::setCount(world(), keys::Coin, shared::StoreDetails::CoinsNumber);
    scene().destroy(&gameObject());
}

} // namespace game
