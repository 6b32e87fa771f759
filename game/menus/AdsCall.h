#pragma once
// Rewarded and interstitial adverts: pauses the level while a rewarded advert runs and pays the
// coin reward into the saved balance when it was watched to the end.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/services/Advertising.h"
#include "game/menus/ButtonsScript.h"

namespace game {

namespace placements {
inline constexpr const char* Rewarded_Android = "Rewarded_Android";
inline constexpr const char* Rewarded_Revive = "Rewarded_Revive";
inline constexpr const char* Interstitial_Android = "Interstitial_Android";
} // namespace placements

class AdsCall : public eng::Behaviour,
                public eng::AdsInitListener,
                public eng::AdsLoadListener,
                public eng::AdsShowListener {
  public:
    std::string androidgame_Id;
    std::string IOSGame_ID;
    std::string gameID;
    eng::Ref<ButtonsScript> BScript;
    bool TestMode = false;
    /// The balance the last coin reward saved.
    int CoinsCount = 0;

    /// Coins paid for watching the coin-reward advert to the end.
    static constexpr int kReward = 400;

    void created() override;
    void destroying() override;

    void InitializedAds();
    void LoadRewardedAd();
    void LoadReviveRewardedAd();
    void LoadInterestialAd();
    void SetTimescalezero();

    void onInitializationComplete() override;
    void onInitializationFailed(eng::AdsError error, std::string_view message) override;
    void onAdLoaded(std::string_view placement) override;
    void onAdFailedToLoad(std::string_view placement, eng::AdsError error, std::string_view message) override;
    void onShowFailure(std::string_view placement, eng::AdsError error, std::string_view message) override;
    void onShowStart(std::string_view placement) override;
    void onShowClick(std::string_view placement) override;
    void onShowComplete(std::string_view placement, eng::AdsCompletion state) override;

    static void describe(eng::TypeBuilder<AdsCall>& t) {
        using S = AdsCall;
        t.field("androidgame_Id", &S::androidgame_Id).field("IOSGame_ID", &S::IOSGame_ID);
        t.field("gameID", &S::gameID).field("BScript", &S::BScript).field("TestMode", &S::TestMode);
        t.field("CoinsCount", &S::CoinsCount);
        t.op("InitializedAds", &S::InitializedAds).op("LoadRewardedAd", &S::LoadRewardedAd);
        t.op("LoadReviveRewardedAd", &S::LoadReviveRewardedAd).op("LoadInterestialAd", &S::LoadInterestialAd);
        t.op("SetTimescalezero", &S::SetTimescalezero);
    }

  private:
    eng::AdsService* service();
    ButtonsScript* panel();
    void setPause(bool on);
    void loadRewarded(const char* placement);
    /// A rewarded load or show failed: the level stays paused, on the pause panel.
    void rewardedFailed(std::string_view placement);
};

} // namespace game
