#include "game/menus/AdsCall.h"
#include "game/vocabulary/Events.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/vocabulary/Keys.h"

namespace game {

namespace {
const char* kLoadedText = "Ad Loaded: ";

// Nested calls join more than three pieces; the inner string lives until the whole expression
// ends, so the view of it stays valid while the outer call copies it.
std::string text(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::string s(a);
    s += b;
    s += c;
    return s;
}
} // namespace

// Logs the absence and returns null, so each caller must test the result.
eng::AdsService* AdsCall::service() {
    eng::AdsService* ads = world().ads();
    if (!ads) log().error("Advertising service unavailable");
    return ads;
}

ButtonsScript* AdsCall::panel() {
    // The panel may wake after this object; look again rather than lose the pause signal.
    if (!BScript) BScript = scene().findComponent<ButtonsScript>();
    return BScript.get();
}

void AdsCall::setPause(bool on) {
    if (ButtonsScript* b = panel()) b->OnPause = on;
}

// The service may already be running when this component is created, so it is initialized only if
// it is not.
void AdsCall::created() {
    if (eng::AdsService* ads = world().ads(); ads && ads->isInitialized())
        log().line("Advertisement is initialized");
    else
        InitializedAds();
    BScript = scene().findComponent<ButtonsScript>();
}

void AdsCall::destroying() {
    // Callbacks must never reach a component that has gone with its scene.
    if (eng::AdsService* ads = world().ads()) ads->cancelListener(this);
}

void AdsCall::InitializedAds() {
    // Every platform name other than "IPhonePlayer" gets the Android id.
    gameID = world().app().platform == "IPhonePlayer" ? IOSGame_ID : androidgame_Id;
    if (eng::AdsService* ads = service()) ads->initialize(gameID, TestMode, this);
}

void AdsCall::loadRewarded(const char* placement) {
    // The pause is set before the request so the level already holds while the advert loads; with
    // no service the request counts as failed at once.
    setPause(true);
    if (eng::AdsService* ads = service())
        ads->load(placement, this);
    else
        rewardedFailed(placement);
}

void AdsCall::rewardedFailed(std::string_view placement) {
    // A rewarded advert that never plays would leave the level paused with nothing on screen to
    // resume it (the play layer hides while paused): the pause panel takes over the pause.
    if (placement != placements::Rewarded_Android && placement != placements::Rewarded_Revive) return;
    // If the pause was lifted while the advert was loading, the panel is not opened over a running
    // level.
    if (ButtonsScript* b = panel(); b && b->OnPause) b->OnPauseMenu();
}

void AdsCall::LoadRewardedAd() {
    loadRewarded(placements::Rewarded_Android);
}

void AdsCall::LoadReviveRewardedAd() {
    loadRewarded(placements::Rewarded_Revive);
}

void AdsCall::LoadInterestialAd() {
    log().line(text(kLoadedText, placements::Interstitial_Android));
    if (eng::AdsService* ads = service()) ads->load(placements::Interstitial_Android, this);
}

void AdsCall::SetTimescalezero() {
    time().timeScale = 0.0f;
}

void AdsCall::onInitializationComplete() {
    log().line("Ads initialization complete");
}

void AdsCall::onInitializationFailed(eng::AdsError error, std::string_view message) {
    log().error(text("Ads initialization failed: ", eng::name(error), text(" - ", message)));
}

void AdsCall::onAdLoaded(std::string_view placement) {
    log().line(text(kLoadedText, placement));
    if (eng::AdsService* ads = service()) ads->show(placement, this);
}

void AdsCall::onAdFailedToLoad(std::string_view placement, eng::AdsError error, std::string_view message) {
    log().error(
        text("Error showing Ad Unit ", placement, text(": ", eng::name(error), text(" - ", message))));
    rewardedFailed(placement);
}

void AdsCall::onShowFailure(std::string_view placement, eng::AdsError error, std::string_view message) {
    world().events().raise(events::AdvertEnded{std::string(placement), false});
    log().error(
        text("Show failed for Ad Unit ", placement, text(": ", eng::name(error), text(" - ", message))));
    rewardedFailed(placement);
}

void AdsCall::onShowStart(std::string_view placement) {
    log().line(text("Ad show started: ", placement));
    world().events().raise(events::AdvertBegan{std::string(placement)});
}

void AdsCall::onShowClick(std::string_view placement) {
    log().line(text("Ad clicked: ", placement));
}

void AdsCall::onShowComplete(std::string_view placement, eng::AdsCompletion state) {
    log().line(text("Ad show completed: ", eng::name(state)));
    world().events().raise(
        events::AdvertEnded{std::string(placement), state == eng::AdsCompletion::Completed});
    setPause(false);
    if (state != eng::AdsCompletion::Completed) return;
    if (placement == placements::Rewarded_Android) {
        CoinsCount = eng::Store::wrap(int64_t{store().getInt(keys::Coin)} + kReward);
        events::setCount(world(), keys::Coin, CoinsCount);
        log().line("Rewarded Player");
    } else if (placement == placements::Rewarded_Revive) {
        log().line("Rewarded Player");
    }
}

} // namespace game
