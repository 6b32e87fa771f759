#include "game/menus/NewShopScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"
#include "game/menus/StoreDetails.h"

namespace game {

using namespace catalogue;

// The strings are the names the members go by outside C++, so renaming a member while keeping its
// string leaves those names valid.
void NewShopScript::describe(eng::TypeBuilder<NewShopScript>& t) {
    using S = NewShopScript;
    t.field("coinText", &S::coinText).field("coinNumber", &S::coinNumber);
    t.field("CostText", &S::CostText).field("ChargeAmount", &S::ChargeAmount);
    t.field("Buy_Active", &S::Buy_Active).field("Buy_Deactive", &S::Buy_Deactive);
    t.field("PicHealth", &S::PicHealth)
        .field("PicEnergy", &S::PicEnergy)
        .field("PicWhiteGem", &S::PicWhiteGem);
    t.field("PicYellowGem", &S::PicYellowGem).field("PicGreenGem", &S::PicGreenGem);
    t.field("PicBlueGem", &S::PicBlueGem);
    t.field("PreviousHealth", &S::PreviousHealth).field("PreviousEnergy", &S::PreviousEnergy);
    t.field("PreviousWhiteGem", &S::PreviousWhiteGem).field("PreviousYellowGem", &S::PreviousYellowGem);
    t.field("PreviousGreenGem", &S::PreviousGreenGem).field("PreviousBlueGem", &S::PreviousBlueGem);
    t.field("NextHealth", &S::NextHealth).field("NextEnergy", &S::NextEnergy);
    t.field("NextWhiteGem", &S::NextWhiteGem).field("NextYellowGem", &S::NextYellowGem);
    t.field("NextGreenGem", &S::NextGreenGem).field("NextBlueGem", &S::NextBlueGem);
    t.field("shopItemNumber", &S::shopItemNumber);
    t.field("HealthCost", &S::HealthCost).field("EnergyCost", &S::EnergyCost);
    t.field("WhiteGemCost", &S::WhiteGemCost).field("YellowGemCost", &S::YellowGemCost);
    t.field("GreenGemCost", &S::GreenGemCost).field("BlueGemCost", &S::BlueGemCost);
    t.field("HealthCharge", &S::HealthCharge).field("EnergyCharge", &S::EnergyCharge);
    t.field("WhiteGemCharge", &S::WhiteGemCharge).field("YellowGemCharge", &S::YellowGemCharge);
    t.field("GreenGemCharge", &S::GreenGemCharge).field("BlueGemCharge", &S::BlueGemCharge);
    t.op("Buy", &S::Buy).op("LeftMove", &S::LeftMove).op("RightMove", &S::RightMove);
}

// Order must match kShop: index 1 is EnergyCharge because kShop[1] is saved under keys::Mana.
// Outside 0 to 5 the result is null, so callers keep the index in range before dereferencing.
int* NewShopScript::count(int item) {
    int* counts[kShopItems] = {&HealthCharge,    &EnergyCharge,   &WhiteGemCharge,
                               &YellowGemCharge, &GreenGemCharge, &BlueGemCharge};
    return item >= 0 && item < kShopItems ? counts[item] : nullptr;
}

// Replaces the six cost strings with the catalogue's labels. A label is separate text from the
// price that Buy charges, so the two must be changed together in kShop.
void NewShopScript::created() {
    std::string* costs[kShopItems] = {&HealthCost,    &EnergyCost,   &WhiteGemCost,
                                      &YellowGemCost, &GreenGemCost, &BlueGemCost};
    for (int i = 0; i < kShopItems; ++i)
        *costs[i] = kShop[i].newCostLabel;
}

void NewShopScript::readCounts() {
    for (int i = 0; i < kShopItems; ++i)
        *count(i) = store().getInt(kShop[i].key);
}

// The label first takes the shared running balance while coinNumber comes from the save; the first
// frame then puts the saved value in the label too.
void NewShopScript::start() {
    ui::setNumber(coinText, StoreDetails::CoinsNumber);
    coinNumber = store().getInt(keys::Coin);
    readCounts();
}

void NewShopScript::frame() {
    coinNumber = store().getInt(keys::Coin);
    ui::setNumber(coinText, coinNumber);
    readCounts();

    const eng::Ref<eng::Image>* pics[kShopItems] = {&PicHealth,    &PicEnergy,   &PicWhiteGem,
                                                    &PicYellowGem, &PicGreenGem, &PicBlueGem};
    const eng::Ref<eng::Image>* previous[kShopItems] = {&PreviousHealth,   &PreviousEnergy,
                                                        &PreviousWhiteGem, &PreviousYellowGem,
                                                        &PreviousGreenGem, &PreviousBlueGem};
    const eng::Ref<eng::Image>* next[kShopItems] = {&NextHealth,    &NextEnergy,   &NextWhiteGem,
                                                    &NextYellowGem, &NextGreenGem, &NextBlueGem};
    const std::string* costs[kShopItems] = {&HealthCost,    &EnergyCost,   &WhiteGemCost,
                                            &YellowGemCost, &GreenGemCost, &BlueGemCost};
    int i = shopItemNumber;
    // With an index out of range, pictures, cost and buttons keep their last state, while the
    // balance and counts above still refresh.
    if (i >= 0 && i < kShopItems) {
        for (int k = 0; k < kShopItems; ++k) {
            ui::setShown(*pics[k], k == i);
            // Adding 5 modulo 6 steps back one without going negative: item 0 gives 5, the blue
            // gem, and item 1 gives 0. The literals here and below rely on kShopItems being 6.
            ui::setShown(*previous[k], k == (i + 5) % 6);
            ui::setShown(*next[k], k == (i + 1) % 6);
        }
        ui::setText(CostText, *costs[i]);
        ui::setNumber(ChargeAmount, *count(i));
        // Under kNewShop the exact price is enough: 100 coins enable buying health at 100, 99 do
        // not.
        bool buyable = affordable(kNewShop, coinNumber, kShop[i].price);
        ui::setActive(Buy_Active, buyable);
        ui::setActive(Buy_Deactive, !buyable);
    }

    // Handled after drawing, so a move shows one frame later. A and D in the same frame cancel
    // out: 0 goes to 5 and back to 0.
    if (input().keyPressed("A")) LeftMove();
    if (input().keyPressed("D")) RightMove();
}

// Wraps at the first item: 0 becomes -1, then 5.
void NewShopScript::LeftMove() {
    shopItemNumber -= 1;
    if (shopItemNumber < 0) shopItemNumber = kShopItems - 1;
}

void NewShopScript::RightMove() {
    shopItemNumber += 1;
    if (shopItemNumber >= kShopItems) shopItemNumber = 0;
}

void NewShopScript::Buy() {
    int i = shopItemNumber;
    if (i < 0 || i >= kShopItems) return;
    coinNumber = store().getInt(keys::Coin);
    const int owned = store().getInt(kShop[i].key);
    if (!affordable(kNewShop, coinNumber, kShop[i].price) || !roomForOne(owned)) return;
    *count(i) = oneMore(owned);
    coinNumber = charged(coinNumber, kShop[i].price);
    savePurchase(world(), kNewShop, coinNumber, kShop[i].key, *count(i));
}

} // namespace game
