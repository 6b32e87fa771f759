#include "game/menus/StoreScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"
#include "game/menus/StoreDetails.h"

namespace game {

using namespace catalogue;

// Names are matched as spelled, so InitalMana and the DeActive forms must stay exactly like this
// wherever they are used.
void StoreScript::describe(eng::TypeBuilder<StoreScript>& t) {
    using S = StoreScript;
    t.field("CoinCount", &S::CoinCount).field("CoinsCount", &S::CoinsCount);
    t.field("HealthBuyActive", &S::HealthBuyActive).field("HealthBuyDeActive", &S::HealthBuyDeActive);
    t.field("ManaBuyActive", &S::ManaBuyActive).field("ManaBuyDeActive", &S::ManaBuyDeActive);
    t.field("WhiteGemBuyActive", &S::WhiteGemBuyActive).field("WhiteGemBuyDeActive", &S::WhiteGemBuyDeActive);
    t.field("YellowGemBuyActive", &S::YellowGemBuyActive)
        .field("YellowGemBuyDeActive", &S::YellowGemBuyDeActive);
    t.field("GreenGemBuyActive", &S::GreenGemBuyActive).field("GreenGemBuyDeActive", &S::GreenGemBuyDeActive);
    t.field("BlueGemBuyActive", &S::BlueGemBuyActive).field("BlueGemBuyDeActive", &S::BlueGemBuyDeActive);
    t.field("TotalHealth", &S::TotalHealth).field("TotalEnergy", &S::TotalEnergy);
    t.field("TotalWhiteGem", &S::TotalWhiteGem).field("TotalYellowGem", &S::TotalYellowGem);
    t.field("TotalGreenGem", &S::TotalGreenGem).field("TotalBlueGem", &S::TotalBlueGem);
    t.field("InitialHealth", &S::InitialHealth).field("InitalMana", &S::InitalMana);
    t.field("WGem", &S::WGem).field("YGem", &S::YGem).field("GGem", &S::GGem).field("BGem", &S::BGem);
    t.op("BuyHealth", &S::BuyHealth).op("BuyMana", &S::BuyMana).op("BuyWG", &S::BuyWG);
    t.op("BuyYG", &S::BuyYG).op("BuyGG", &S::BuyGG).op("BuyBG", &S::BuyBG);
}

// Follows kShop's order, so InitalMana at index 1 goes with keys::Mana. Null outside 0 to 5.
int* StoreScript::count(int item) {
    int* counts[kShopItems] = {&InitialHealth, &InitalMana, &WGem, &YGem, &GGem, &BGem};
    return item >= 0 && item < kShopItems ? counts[item] : nullptr;
}

void StoreScript::start() {
    // Logs the shared running balance, which can differ from the saved one shown in the label.
    log().line(std::to_string(StoreDetails::CoinsNumber));
    ui::setNumber(CoinCount, store().getInt(keys::Coin));
    CoinsCount = store().getInt(keys::Coin);
    // Loads the counts that frame displays and buy adds to; frame itself doesn't reread them.
    for (int i = 0; i < kShopItems; ++i)
        *count(i) = store().getInt(kShop[i].key);
}

void StoreScript::frame() {
    const eng::Ref<eng::Widget>* active[kShopItems] = {&HealthBuyActive,   &ManaBuyActive,
                                                       &WhiteGemBuyActive, &YellowGemBuyActive,
                                                       &GreenGemBuyActive, &BlueGemBuyActive};
    const eng::Ref<eng::Widget>* inactive[kShopItems] = {&HealthBuyDeActive,   &ManaBuyDeActive,
                                                         &WhiteGemBuyDeActive, &YellowGemBuyDeActive,
                                                         &GreenGemBuyDeActive, &BlueGemBuyDeActive};
    const eng::Ref<eng::Text>* totals[kShopItems] = {&TotalHealth,    &TotalEnergy,   &TotalWhiteGem,
                                                     &TotalYellowGem, &TotalGreenGem, &TotalBlueGem};
    for (int i = 0; i < kShopItems; ++i) {
        ui::setText(*totals[i], "x" + std::to_string(*count(i)));
        // The balance must exceed the price here: at 100 coins health at 100 stays unavailable, at
        // 101 it can be bought. A yellow gem needs more than 10000.
        bool buyable = affordable(kOldShop, CoinsCount, kShop[i].oldPrice);
        ui::setShown(*active[i], buyable);
        ui::setShown(*inactive[i], !buyable);
    }
    // Read after the loop, so a balance changed elsewhere reaches the label in this frame and the
    // buy widgets in the next.
    CoinsCount = store().getInt(keys::Coin);
    ui::setNumber(CoinCount, CoinsCount);
}

void StoreScript::buy(int item) {
    // The running balance may be stale (newer screens and adverts write "Coin" directly):
    // take it from the save before charging, as the coin pickups do.
    StoreDetails::CoinsNumber = store().getInt(keys::Coin);
    if (!affordable(kOldShop, StoreDetails::CoinsNumber, kShop[item].oldPrice) || !roomForOne(*count(item)))
        return;
    *count(item) = oneMore(*count(item));
    StoreDetails::CoinsNumber = charged(StoreDetails::CoinsNumber, kShop[item].oldPrice);
    savePurchase(world(), kOldShop, StoreDetails::CoinsNumber, kShop[item].key, *count(item));
    CoinsCount = StoreDetails::CoinsNumber;
}

} // namespace game
