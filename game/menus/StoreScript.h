#pragma once
// The old shop: six buy buttons side by side, charging the running coin balance.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace game {

class StoreScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> CoinCount;
    int CoinsCount = 0;
    // The active buy image of each item is its pressable button; the inactive one its greyed look.
    eng::Ref<eng::Widget> HealthBuyActive, HealthBuyDeActive, ManaBuyActive, ManaBuyDeActive;
    eng::Ref<eng::Widget> WhiteGemBuyActive, WhiteGemBuyDeActive, YellowGemBuyActive, YellowGemBuyDeActive;
    eng::Ref<eng::Widget> GreenGemBuyActive, GreenGemBuyDeActive, BlueGemBuyActive, BlueGemBuyDeActive;
    eng::Ref<eng::Text> TotalHealth, TotalEnergy, TotalWhiteGem, TotalYellowGem, TotalGreenGem, TotalBlueGem;
    int InitialHealth = 0, InitalMana = 0, WGem = 0, YGem = 0, GGem = 0, BGem = 0;

    void start() override;
    void frame() override;
    void BuyHealth() { buy(0); }
    void BuyMana() { buy(1); }
    void BuyWG() { buy(2); }
    void BuyYG() { buy(3); }
    void BuyGG() { buy(4); }
    void BuyBG() { buy(5); }

    static void describe(eng::TypeBuilder<StoreScript>& t);

  private:
    void buy(int item);
    int* count(int item);
};

} // namespace game
