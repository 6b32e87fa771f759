/*
 * Start loads the shared balance once, while the labels reread the save every frame and so don't
 * depend on it; unset labels are skipped.
 */
#include "game/menus/StoreDetails.h"

#include <string>

#include "engine/services/Store.h"
#include "game/vocabulary/Keys.h"

namespace game {

void StoreDetails::start() {
    CoinsNumber = store().getInt(keys::Coin);
}

void StoreDetails::frame() {
    if (CoinText) CoinText->text = std::to_string(store().getInt(keys::Coin));
    if (HealthText) HealthText->text = std::to_string(store().getInt(keys::Health));
    if (ManaText) ManaText->text = std::to_string(store().getInt(keys::Mana));
}

} // namespace game
