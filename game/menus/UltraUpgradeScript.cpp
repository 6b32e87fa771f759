#include "game/menus/UltraUpgradeScript.h"

#include "engine/core/GameObject.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"

namespace game {

using namespace catalogue;

// The array order must match kUpgrades, since one index picks the flag here and the key and price
// there. The result is null outside the range, so callers bound the index before dereferencing.
int* UltraUpgradeScript::flag(int piece) {
    int* flags[kUpgradePieces] = {&ChestUpgraded, &ArmUpgraded, &legUpgraded, &SwordUpgraded};
    return piece >= 0 && piece < kUpgradePieces ? flags[piece] : nullptr;
}

int UltraUpgradeScript::page() const {
    // Without its swipe control the screen has no item in view and sells nothing.
    return SControl ? SControl->currentPage() : -1;
}

void UltraUpgradeScript::start() {
    CoinNumber = store().getInt(keys::Coin);
    ui::setNumber(CoinText, CoinNumber);
    for (int i = 0; i < kUpgradePieces; ++i)
        *flag(i) = store().getInt(kUpgrades[i].key);
    if (SwipeControlUpgrade) SControl = SwipeControlUpgrade->getComponent<eng::Carousel>();
}

void UltraUpgradeScript::frame() {
    CoinNumber = store().getInt(keys::Coin);
    int i = page();
    if (i >= 0 && i < kUpgradePieces) {
        const eng::Ref<eng::GameObject>* captions[kUpgradePieces] = {&ChestText, &ArmText, &LegText,
                                                                     &SwordText};
        // Exactly one caption ends up on: for page 2, LegText is activated and the other three are
        // switched off.
        for (int k = 0; k < kUpgradePieces; ++k)
            ui::setActive(*captions[k], k == i);
        ui::setText(CostText, kUpgrades[i].ultraCostLabel);
        // An owned piece gets the cannot-buy overlay whatever the balance is.
        if (*flag(i) == 1) {
            ui::setShown(CantBuyButton, true);
            ui::setShown(UpgradedImg, true);
        } else {
            ui::setShown(CantBuyButton, false);
            ui::setShown(UpgradedImg, false);
            ui::setShown(CantBuyButton, !affordable(kUltraUpgrade, CoinNumber, kUpgrades[i].price));
        }
    }
    ui::setNumber(CoinText, CoinNumber);
}

void UltraUpgradeScript::OnBuyPressed() {
    int i = page();
    if (i < 0 || i >= kUpgradePieces) return;
    CoinNumber = store().getInt(keys::Coin);
    // A piece is sold once, and only for more coins than its price: the overlay is just a picture.
    if (*flag(i) == 1 || !affordable(kUltraUpgrade, CoinNumber, kUpgrades[i].price)) return;
    *flag(i) = 1;
    CoinNumber = charged(CoinNumber, kUpgrades[i].price);
    savePurchase(world(), kUltraUpgrade, CoinNumber, kUpgrades[i].key, 1);
}

} // namespace game
