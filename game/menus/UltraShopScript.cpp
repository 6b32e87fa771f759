#include "game/menus/UltraShopScript.h"

#include "engine/core/GameObject.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"

namespace game {

using namespace catalogue;

int* UltraShopScript::count(int item) {
    int* counts[kShopItems] = {&HealthCharge,    &EnergyCharge,   &WhiteGemCharge,
                               &YellowGemCharge, &GreenGemCharge, &BlueGemCharge};
    return item >= 0 && item < kShopItems ? counts[item] : nullptr;
}

int UltraShopScript::page() const {
    // Without its swipe control the screen has no item in view and sells nothing.
    return SControl ? SControl->currentPage() : -1;
}

void UltraShopScript::start() {
    CoinNumber = store().getInt(keys::Coin);
    for (int i = 0; i < kShopItems; ++i)
        *count(i) = store().getInt(kShop[i].key);
    if (SwipeControlShop) SControl = SwipeControlShop->getComponent<eng::Carousel>();
}

void UltraShopScript::frame() {
    CoinNumber = store().getInt(keys::Coin);
    int i = page();
    if (i >= 0 && i < kShopItems) {
        ui::setText(CostText, kShop[i].ultraCostLabel);
        ui::setNumber(ChargeAmount, *count(i));
        ui::setShown(CantBuyButton, !affordable(kUltraShop, CoinNumber, kShop[i].price));
    }
    ui::setNumber(CoinText, CoinNumber);
}

void UltraShopScript::OnBuyPressed() {
    int i = page();
    if (i < 0 || i >= kShopItems) return;
    CoinNumber = store().getInt(keys::Coin);
    // The overlay is only a picture; the screen's own rule decides, so a double press cannot overspend.
    if (!affordable(kUltraShop, CoinNumber, kShop[i].price) || !roomForOne(*count(i))) return;
    *count(i) = oneMore(*count(i));
    CoinNumber = charged(CoinNumber, kShop[i].price);
    savePurchase(world(), kUltraShop, CoinNumber, kShop[i].key, *count(i));
}

} // namespace game
