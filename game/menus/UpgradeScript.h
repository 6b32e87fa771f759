#pragma once
// The old upgrade screen: four buy buttons side by side, each with a bought badge.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace game {

class UpgradeScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> CoinCount;
    int CoinsCount = 0;
    int IsSheildBought = 0, IsArmBought = 0, IsSwordBought = 0, IsLegBought = 0;
    // The active buy image of each piece is its pressable button; the inactive one its greyed look.
    eng::Ref<eng::Widget> SheildUpgradeActive, SheildUpgradeDeActive, ArmUpgradeActive, ArmUpgradeDeActive;
    eng::Ref<eng::Widget> SwordUpgradeActive, SwordUpgradeDeActive, LegUpgradeActive, LegUpgradeDeActive;
    eng::Ref<eng::Image> ChestUpgraded, ArmUpgraded, LegUpgraged, SwordUpgraded;

    void start() override;
    void frame() override;
    void ClickedShieldUpgrade() { buy(Chest); }
    void ClickedArmUpgrade() { buy(Arm); }
    void ClickedSwordUpgrade() { buy(Sword); }
    void ClickedLegUpgrade() { buy(Leg); }

    static void describe(eng::TypeBuilder<UpgradeScript>& t);

  private:
    // Catalogue indices; this screen lists them chest, arm, sword, leg.
    enum Piece { Chest = 0, Arm = 1, Leg = 2, Sword = 3 };
    struct Row {
        int* bought;
        const eng::Ref<eng::Widget>* active;
        const eng::Ref<eng::Widget>* inactive;
        const eng::Ref<eng::Image>* badge;
    };
    Row row(Piece p);
    void buy(Piece p);
};

} // namespace game
