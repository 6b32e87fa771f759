#include "game/menus/NewUpgradeScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"
#include "game/menus/StoreDetails.h"

namespace game {

using namespace catalogue;

// The names are exact strings: legUpgraded starts with a small letter, unlike the other three
// flags.
void NewUpgradeScript::describe(eng::TypeBuilder<NewUpgradeScript>& t) {
    using S = NewUpgradeScript;
    t.field("coinText", &S::coinText).field("coinNumber", &S::coinNumber).field("CostText", &S::CostText);
    t.field("Buy_Active", &S::Buy_Active).field("Buy_Deactive", &S::Buy_Deactive);
    t.field("Chest", &S::Chest).field("Arm", &S::Arm).field("Legs", &S::Legs).field("Sword", &S::Sword);
    t.field("PreviousChest", &S::PreviousChest).field("PreviousArm", &S::PreviousArm);
    t.field("PreviousLegs", &S::PreviousLegs).field("PreviousSword", &S::PreviousSword);
    t.field("NextChest", &S::NextChest).field("NextArm", &S::NextArm);
    t.field("NextLegs", &S::NextLegs).field("NextSword", &S::NextSword);
    t.field("shopItemNumber", &S::shopItemNumber);
    t.field("ToBeDisabled1", &S::ToBeDisabled1).field("ToBeDisabled2", &S::ToBeDisabled2);
    t.field("ChestCost", &S::ChestCost).field("ArmCost", &S::ArmCost);
    t.field("LegsCost", &S::LegsCost).field("SwordCost", &S::SwordCost);
    t.field("ChestUpgraded", &S::ChestUpgraded).field("ArmUpgraded", &S::ArmUpgraded);
    t.field("legUpgraded", &S::legUpgraded).field("SwordUpgraded", &S::SwordUpgraded);
    t.op("Buy", &S::Buy).op("LeftMove", &S::LeftMove).op("RightMove", &S::RightMove);
}

// Chest, arm, leg, sword, the same order as kUpgrades; a piece outside 0 to 3 gives null.
int* NewUpgradeScript::flag(int piece) {
    int* flags[kUpgradePieces] = {&ChestUpgraded, &ArmUpgraded, &legUpgraded, &SwordUpgraded};
    return piece >= 0 && piece < kUpgradePieces ? flags[piece] : nullptr;
}

// Fills the labels from the catalogue, for instance "Cost : 20000" for the sword, which has the
// index 3.
void NewUpgradeScript::created() {
    std::string* costs[kUpgradePieces] = {&ChestCost, &ArmCost, &LegsCost, &SwordCost};
    for (int i = 0; i < kUpgradePieces; ++i)
        *costs[i] = kUpgrades[i].newCostLabel;
}

void NewUpgradeScript::readFlags() {
    for (int i = 0; i < kUpgradePieces; ++i)
        *flag(i) = store().getInt(kUpgrades[i].key);
}

// Hides the two ToBeDisabled objects; nothing else in this class turns them back on. The label
// briefly holds the shared running balance until frame writes the saved one.
void NewUpgradeScript::start() {
    ui::setActive(ToBeDisabled1, false);
    ui::setActive(ToBeDisabled2, false);
    ui::setNumber(coinText, StoreDetails::CoinsNumber);
    coinNumber = store().getInt(keys::Coin);
    readFlags();
}

void NewUpgradeScript::frame() {
    coinNumber = store().getInt(keys::Coin);
    ui::setNumber(coinText, coinNumber);
    readFlags();

    const eng::Ref<eng::Image>* pics[kUpgradePieces] = {&Chest, &Arm, &Legs, &Sword};
    const eng::Ref<eng::Image>* previous[kUpgradePieces] = {&PreviousChest, &PreviousArm, &PreviousLegs,
                                                            &PreviousSword};
    const eng::Ref<eng::Image>* next[kUpgradePieces] = {&NextChest, &NextArm, &NextLegs, &NextSword};
    const std::string* costs[kUpgradePieces] = {&ChestCost, &ArmCost, &LegsCost, &SwordCost};
    int i = shopItemNumber;
    // Guards the array lookups below, as shopItemNumber is a public, published field and could
    // hold a number outside 0 to 3.
    if (i >= 0 && i < kUpgradePieces) {
        for (int k = 0; k < kUpgradePieces; ++k) {
            ui::setShown(*pics[k], k == i);
            // One step back in a ring of four: piece 0 gives 3, the sword, and piece 2 gives 5 % 4
            // = 1, the arm. Both literals depend on kUpgradePieces being 4.
            ui::setShown(*previous[k], k == (i + 3) % 4);
            ui::setShown(*next[k], k == (i + 1) % 4);
        }
        ui::setText(CostText, *costs[i]);
        // An owned piece can't be bought whatever the balance. Only the value 1 counts as owned; 0
        // or another number leaves the piece on sale.
        bool buyable = *flag(i) != 1 && affordable(kNewUpgrade, coinNumber, kUpgrades[i].price);
        ui::setActive(Buy_Active, buyable);
        ui::setActive(Buy_Deactive, !buyable);
    }

    // Read after the drawing, so the picture changes on the next frame.
    if (input().keyPressed("A")) LeftMove();
    if (input().keyPressed("D")) RightMove();
}

// From piece 0 the index drops to -1 and wraps to 3.
void NewUpgradeScript::LeftMove() {
    shopItemNumber -= 1;
    if (shopItemNumber < 0) shopItemNumber = kUpgradePieces - 1;
}

// From piece 3 the index reaches 4 and wraps to 0.
void NewUpgradeScript::RightMove() {
    shopItemNumber += 1;
    if (shopItemNumber >= kUpgradePieces) shopItemNumber = 0;
}

void NewUpgradeScript::Buy() {
    int i = shopItemNumber;
    if (i < 0 || i >= kUpgradePieces) return;
    coinNumber = store().getInt(keys::Coin);
    *flag(i) = store().getInt(kUpgrades[i].key);
    if (*flag(i) == 1 || !affordable(kNewUpgrade, coinNumber, kUpgrades[i].price)) return;
    *flag(i) = 1;
    coinNumber = charged(coinNumber, kUpgrades[i].price);
    savePurchase(world(), kNewUpgrade, coinNumber, kUpgrades[i].key, 1);
}

} // namespace game
