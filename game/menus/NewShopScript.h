/*
 * Holds one shop screen's state as parallel sets of six in catalogue order: three sets of
 * pictures, the cost labels and the counts, with shopItemNumber choosing among them. The balance
 * and counts are copies of the save, refreshed by start, frame and Buy; the cost labels are filled
 * in created.
 */
#pragma once
// The new shop: a carousel of the six consumables moved with left and right buttons (or A / D).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class NewShopScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> coinText;
    int coinNumber = 0;
    eng::Ref<eng::Text> CostText, ChargeAmount;
    eng::Ref<eng::GameObject> Buy_Active, Buy_Deactive;
    eng::Ref<eng::Image> PicHealth, PicEnergy, PicWhiteGem, PicYellowGem, PicGreenGem, PicBlueGem;
    eng::Ref<eng::Image> PreviousHealth, PreviousEnergy, PreviousWhiteGem, PreviousYellowGem,
        PreviousGreenGem, PreviousBlueGem;
    eng::Ref<eng::Image> NextHealth, NextEnergy, NextWhiteGem, NextYellowGem, NextGreenGem, NextBlueGem;
    // Item in the middle, 0 to 5; Buy does nothing outside that range.
    int shopItemNumber = 0;
    std::string HealthCost, EnergyCost, WhiteGemCost, YellowGemCost, GreenGemCost, BlueGemCost;
    // EnergyCharge holds the count saved under keys::Mana.
    int HealthCharge = 0, EnergyCharge = 0, WhiteGemCharge = 0, YellowGemCharge = 0, GreenGemCharge = 0,
        BlueGemCharge = 0;

    void created() override;
    void start() override;
    void frame() override;
    void Buy();
    void LeftMove();
    void RightMove();

    static void describe(eng::TypeBuilder<NewShopScript>& t);

  private:
    void readCounts();
    // Points into this object; null when item is out of range.
    int* count(int item);
};

} // namespace game
