#include "game/menus/UpgradeScript.h"

#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StoreCatalogue.h"

namespace game {

using namespace catalogue;

// The strings repeat the members' own spelling, and renaming a member does not change its string.
void UpgradeScript::describe(eng::TypeBuilder<UpgradeScript>& t) {
    using S = UpgradeScript;
    t.field("CoinCount", &S::CoinCount).field("CoinsCount", &S::CoinsCount);
    t.field("IsSheildBought", &S::IsSheildBought).field("IsArmBought", &S::IsArmBought);
    t.field("IsSwordBought", &S::IsSwordBought).field("IsLegBought", &S::IsLegBought);
    t.field("SheildUpgradeActive", &S::SheildUpgradeActive)
        .field("SheildUpgradeDeActive", &S::SheildUpgradeDeActive);
    t.field("ArmUpgradeActive", &S::ArmUpgradeActive).field("ArmUpgradeDeActive", &S::ArmUpgradeDeActive);
    t.field("SwordUpgradeActive", &S::SwordUpgradeActive)
        .field("SwordUpgradeDeActive", &S::SwordUpgradeDeActive);
    t.field("LegUpgradeActive", &S::LegUpgradeActive).field("LegUpgradeDeActive", &S::LegUpgradeDeActive);
    t.field("ChestUpgraded", &S::ChestUpgraded).field("ArmUpgraded", &S::ArmUpgraded);
    t.field("LegUpgraged", &S::LegUpgraged).field("SwordUpgraded", &S::SwordUpgraded);
    t.op("ClickedShieldUpgrade", &S::ClickedShieldUpgrade).op("ClickedArmUpgrade", &S::ClickedArmUpgrade);
    t.op("ClickedSwordUpgrade", &S::ClickedSwordUpgrade).op("ClickedLegUpgrade", &S::ClickedLegUpgrade);
}

// The pointers lead to this object's own members, so writing through bought changes the real flag.
UpgradeScript::Row UpgradeScript::row(Piece p) {
    switch (p) {
    case Chest:
        return {&IsSheildBought, &SheildUpgradeActive, &SheildUpgradeDeActive, &ChestUpgraded};
    case Arm:
        return {&IsArmBought, &ArmUpgradeActive, &ArmUpgradeDeActive, &ArmUpgraded};
    case Sword:
        return {&IsSwordBought, &SwordUpgradeActive, &SwordUpgradeDeActive, &SwordUpgraded};
    case Leg:
        // Leg uses the return after the switch, which gives the function a result on every path.
        break;
    }
    return {&IsLegBought, &LegUpgradeActive, &LegUpgradeDeActive, &LegUpgraged};
}

void UpgradeScript::start() {
    // The badges are hidden here because frame() only ever shows them.
    for (Piece p : {Chest, Arm, Sword, Leg})
        ui::setShown(*row(p).badge, false);
    ui::setNumber(CoinCount, store().getInt(keys::Coin));
    CoinsCount = store().getInt(keys::Coin);
    // Reads the same oldKey that buy() writes, so a piece bought here is still bought at the next
    // start.
    for (Piece p : {Chest, Arm, Sword, Leg})
        *row(p).bought = store().getInt(kUpgrades[p].oldKey);
}

void UpgradeScript::frame() {
    CoinsCount = store().getInt(keys::Coin);
    ui::setNumber(CoinCount, CoinsCount);
    for (Piece p : {Chest, Arm, Sword, Leg}) {
        Row r = row(p);
        // A bought piece looks the same at any balance: badge on, pressable image hidden, greyed
        // image shown.
        if (*r.bought == 1) {
            ui::setShown(*r.badge, true);
            ui::setShown(*r.active, false);
            ui::setShown(*r.inactive, true);
        } else {
            // The two images get opposite values, so one of them is shown for an unbought piece,
            // never both.
            bool buyable = affordable(kOldUpgrade, CoinsCount, kUpgrades[p].price);
            ui::setShown(*r.active, buyable);
            ui::setShown(*r.inactive, !buyable);
        }
    }
}

void UpgradeScript::buy(Piece p) {
    Row r = row(p);
    CoinsCount = store().getInt(keys::Coin);
    if (*r.bought == 1 || !affordable(kOldUpgrade, CoinsCount, kUpgrades[p].price)) return;
    *r.bought = 1;
    CoinsCount = charged(CoinsCount, kUpgrades[p].price);
    savePurchase(world(), kOldUpgrade, CoinsCount, kUpgrades[p].oldKey, 1);
}

} // namespace game
