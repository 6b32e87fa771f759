#pragma once
// The ultra shop: a swipe carousel of the six consumables and one buy button.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UltraShopScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> CoinText;
    /// The screen's balance; follows the saved "Coin" so a purchase elsewhere or an advert is seen.
    int CoinNumber = 0;
    int HealthCharge = 0, EnergyCharge = 0, WhiteGemCharge = 0, GreenGemCharge = 0, YellowGemCharge = 0,
        BlueGemCharge = 0;
    eng::Ref<eng::Text> CostText;
    eng::Ref<eng::Text> ChargeAmount;
    eng::Ref<eng::Carousel> SControl;
    eng::Ref<eng::GameObject> SwipeControlShop;
    /// The cannot-buy overlay in front of the buy button.
    eng::Ref<eng::Image> CantBuyButton;

    void start() override;
    void frame() override;
    void OnBuyPressed();

    static void describe(eng::TypeBuilder<UltraShopScript>& t) {
        t.field("CoinText", &UltraShopScript::CoinText).field("CoinNumber", &UltraShopScript::CoinNumber);
        t.field("HealthCharge", &UltraShopScript::HealthCharge)
            .field("EnergyCharge", &UltraShopScript::EnergyCharge);
        t.field("WhiteGemCharge", &UltraShopScript::WhiteGemCharge);
        t.field("GreenGemCharge", &UltraShopScript::GreenGemCharge);
        t.field("YellowGemCharge", &UltraShopScript::YellowGemCharge);
        t.field("BlueGemCharge", &UltraShopScript::BlueGemCharge);
        t.field("CostText", &UltraShopScript::CostText).field("ChargeAmount", &UltraShopScript::ChargeAmount);
        t.field("SwipeControlShop", &UltraShopScript::SwipeControlShop);
        t.field("CantBuyButton", &UltraShopScript::CantBuyButton);
        t.op("OnBuyPressed", &UltraShopScript::OnBuyPressed);
    }

  private:
    int* count(int item);
    int page() const;
};

} // namespace game
