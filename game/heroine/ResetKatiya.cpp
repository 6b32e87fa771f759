#include "game/heroine/ResetKatiya.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/PlayerMovement.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace game {

eng::Ref<ResetKatiya> ResetKatiya::instance;

namespace {
void show(const eng::Ref<eng::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}
// An unset or vanished reference is skipped, so a scene may leave out either canvas.
void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

void ResetKatiya::start() {
    // The latest screen to start replaces the previous one here, which is how the advert button
    // reaches the screen of the current level.
    instance = this;
    WhiteGemCount = store().getInt(keys::WhiteGem);
    CoinsCount = store().getInt(keys::Coin);
    YellowGemCount = store().getInt(keys::YellowGem);
    BlueGemCount = store().getInt(keys::BlueGem);
    if (FindPlayer) {
        PMovement = FindPlayer->getComponent<PlayerMovement>();
        PAttribute = FindPlayer->getComponent<PlayerAttributes>();
    }
    if (Revive) Revive->setEnabled(false);
    if (Death) Death->setEnabled(true);
    // Revived is static and survives scene loads, so a level begun after giving up would otherwise
    // still see false.
    Revived = true;
}

void ResetKatiya::frame() {
    // The load is requested, but the rest of this frame's work still runs.
    if (!scene().findWithTag(tags::Player)) world().loadScene(scenes::MainMenu);
    show(CurrentWG, WhiteGemCount);
    // Coins are read again each frame, so ones saved during play show up at once. The gem counts
    // stay as start() read them, apart from what a revive takes off.
    CoinsCount = store().getInt(keys::Coin);
    show(CurrentCoin, CoinsCount);
    show(CurrentYG, YellowGemCount);
    show(CurrentBG, BlueGemCount);
    if (PAttribute && PAttribute->IsDead) {
        setActive(NormalCanvas, false);
        setActive(DeathCanvas, true);
        // Exactly one of the two is enabled, as the conditions are opposites: with 5 white gems
        // the button works, with 4 the ButtonDeactive image is enabled instead.
        if (Revive) Revive->setEnabled(WhiteGemCount >= ReviveCost);
        if (ButtonDeactive) ButtonDeactive->setEnabled(WhiteGemCount < ReviveCost);
    }
}

void ResetKatiya::RevivePlayer() {
    // The paid revive: the button is only one guard; the count itself is the other.
    if (WhiteGemCount < ReviveCost) return;
    Revived = true;
    revive();
    WhiteGemCount -= ReviveCost;
    events::setCount(world(), keys::WhiteGem, WhiteGemCount);
    if (PAttribute) PAttribute->IsDead = false;
}

void ResetKatiya::ReviveByAdvert() {
    // The advert pays for it: the gems are left as they are.
    Revived = true;
    revive();
    if (PAttribute) PAttribute->IsDead = false;
}

void ResetKatiya::revive() {
    setActive(DeathCanvas, false);
    setActive(NormalCanvas, true);
    if (PMovement && PMovement->Anim) PMovement->Anim->setBool(anim::CanDie, false);
    if (PAttribute) {
        PAttribute->AssignHealth(1);
        PAttribute->AssignMana(1);
    }
}

void ResetKatiya::DiePlayer() {
    // She is left in her death state: unlike RevivePlayer(), nothing here lowers CanDie or refills
    // her bars.
    Revived = false;
    if (PAttribute) PAttribute->IsDead = false; // the death screen is not shown again
    log().line("Player Will Die");
    setActive(DeathCanvas, false);
}

void ResetKatiya::describe(eng::TypeBuilder<ResetKatiya>& t) {
    t.field("WhiteGemCount", &ResetKatiya::WhiteGemCount)
        .field("CoinsCount", &ResetKatiya::CoinsCount)
        .field("YellowGemCount", &ResetKatiya::YellowGemCount)
        .field("BlueGemCount", &ResetKatiya::BlueGemCount)
        .field("CurrentWG", &ResetKatiya::CurrentWG)
        .field("CurrentCoin", &ResetKatiya::CurrentCoin)
        .field("CurrentYG", &ResetKatiya::CurrentYG)
        .field("CurrentBG", &ResetKatiya::CurrentBG)
        .field("NormalCanvas", &ResetKatiya::NormalCanvas)
        .field("PMovement", &ResetKatiya::PMovement)
        .field("PAttribute", &ResetKatiya::PAttribute)
        .field("FindPlayer", &ResetKatiya::FindPlayer)
        .field("DeathCanvas", &ResetKatiya::DeathCanvas)
        .field("Revive", &ResetKatiya::Revive)
        .field("ButtonDeactive", &ResetKatiya::ButtonDeactive)
        .field("Death", &ResetKatiya::Death);
    t.op("RevivePlayer", &ResetKatiya::RevivePlayer).op("DiePlayer", &ResetKatiya::DiePlayer);
}

} // namespace game
