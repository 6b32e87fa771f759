/*
 * Keeps in-memory copies of the saved balance and owned flags and draws the piece the carousel is
 * on. start() has to run first, because it fills the flags and SControl. Until SControl is set,
 * page() gives -1, and then frame() updates only the balance and a buy press does nothing.
 */
#pragma once
// The ultra upgrade screen: a swipe carousel of the four one-time pieces.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UltraUpgradeScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> CoinText;
    /// The screen's balance; follows the saved "Coin" so purchases on the shop tab are seen.
    int CoinNumber = 0;
    // 1 means owned; any other value leaves the piece for sale. start() loads these and a purchase
    // sets one to 1.
    int ChestUpgraded = 0, ArmUpgraded = 0, legUpgraded = 0, SwordUpgraded = 0;
    // One caption per carousel page, in the order chest, arm, leg, sword.
    eng::Ref<eng::GameObject> ChestText, ArmText, LegText, SwordText;
    eng::Ref<eng::Text> CostText;
    eng::Ref<eng::Carousel> SControl;
    // start() takes the Carousel component from this object to fill SControl, which describe()
    // does not register.
    eng::Ref<eng::GameObject> SwipeControlUpgrade;
    eng::Ref<eng::Image> CantBuyButton;
    eng::Ref<eng::Image> UpgradedImg;

    void start() override;
    void frame() override;
    void OnBuyPressed();

    static void describe(eng::TypeBuilder<UltraUpgradeScript>& t) {
        using S = UltraUpgradeScript;
        t.field("CoinText", &S::CoinText).field("CoinNumber", &S::CoinNumber);
        t.field("ChestUpgraded", &S::ChestUpgraded).field("ArmUpgraded", &S::ArmUpgraded);
        t.field("legUpgraded", &S::legUpgraded).field("SwordUpgraded", &S::SwordUpgraded);
        t.field("ChestText", &S::ChestText).field("ArmText", &S::ArmText).field("LegText", &S::LegText);
        t.field("SwordText", &S::SwordText).field("CostText", &S::CostText);
        t.field("SwipeControlUpgrade", &S::SwipeControlUpgrade);
        t.field("CantBuyButton", &S::CantBuyButton).field("UpgradedImg", &S::UpgradedImg);
        t.op("OnBuyPressed", &S::OnBuyPressed);
    }

  private:
    int* flag(int piece);
    int page() const;
};

} // namespace game
