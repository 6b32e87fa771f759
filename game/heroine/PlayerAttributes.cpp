#include "game/heroine/PlayerAttributes.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/heroine/PlayerMovement.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

using namespace vitals;

namespace {
/// Shows `v` on the bar (which clamps it) and returns what the bar shows.
float show(const eng::Ref<eng::Image>& bar, float v) {
    if (!bar) return eng::clamp01(v);
    bar->setFillAmount(v);
    return bar->fillAmount();
}
// A missing bar reads as full, so she starts with 1 rather than 0.
float fillOf(const eng::Ref<eng::Image>& bar) {
    return bar ? bar->fillAmount() : 1.0f;
}
} // namespace

void PlayerAttributes::start() {
    AudioPlayer = gameObject().getComponent<eng::AudioSource>();
    AmountHealth = fillOf(HealthBar);
    AmountPower = fillOf(PowerBar);
    Anim = gameObject().getComponentInChildren<eng::Animator>();
    IsDead = false;
    CanPowerHit = true; // whatever the starting power
    pMov = gameObject().getComponent<PlayerMovement>();
}

void PlayerAttributes::frame() {
    if (world().sceneName() == scenes::Lvl8 && AmountHealth <= FinalCinematicHealth)
        shared::GMLevel8::PlayCinematic2 = true;
    if (HealthImageRegen) HealthImageRegen->setActive(AmountHealth < LowHealth);
    if (EnergyImageRegen) EnergyImageRegen->setActive(AmountPower < LowPower);
    if (Anim && Anim->isState(anim::TakeHit) && passOnce(x) && AudioPlayer) AudioPlayer->playOneShot(TakeHit);
    // Power regrows on the bar; without a bar it regrows on the number alone.
    float power = PowerBar ? PowerBar->fillAmount() : AmountPower;
    AmountPower = show(PowerBar, power + time().deltaTime * PowerPerSecond);
    if (AmountPower > PowerHitThreshold) CanPowerHit = true;
}

bool PlayerAttributes::fallen() const {
    // Dead, or given up and lying there with nothing left: no blow lands on her any more.
    return IsDead || AmountHealth <= 0;
}

void PlayerAttributes::TakeDamageFromSoldier() {
    TakeDamageFromSoldier(nullptr);
}

void PlayerAttributes::TakeDamageFromBoss() {
    TakeDamageFromBoss(nullptr);
}

void PlayerAttributes::TakeDamageFromSoldier(eng::GameObject* striker) {
    if (fallen()) return;
    if (pMov && pMov->IsBlocking) return guarded();
    const float before = shownHealth();
    AmountHealth = std::max(0.0f, AmountHealth - SoldierBlow);
    show(HealthBar, AmountHealth);
    struck(before, false, striker);
}

void PlayerAttributes::TakeDamageFromBoss(eng::GameObject* striker) {
    if (fallen()) return;
    if (pMov && pMov->IsBlocking) return guarded();
    const float before = shownHealth();
    AmountHealth = std::max(0.0f, AmountHealth - BossBlow);
    after(HitReactionDelay, [this] { hitReaction(); });
    show(HealthBar, AmountHealth);
    struck(before, true, striker);
}

float PlayerAttributes::shownHealth() const {
    return HealthBar ? HealthBar->fillAmount() : eng::clamp01(AmountHealth);
}

void PlayerAttributes::guarded() {
    world().events().raise(events::BlowBlocked{&gameObject()});
}

void PlayerAttributes::struck(float barBefore, bool heavy, eng::GameObject* striker) {
    if (AmountHealth <= 0) IsDead = true;
    // A blow on a bar already empty (she lies fallen) shows nothing.
    if (barBefore <= 0) return;
    world().events().raise(events::BlowLanded{&gameObject(), barBefore - shownHealth(), heavy, striker});
    if (AmountHealth <= 0) world().events().raise(events::FigureFell{&gameObject()});
}

void PlayerAttributes::hitReaction() {
    // A blow taken before she fell does not stagger her where she lies.
    if (Anim && !fallen()) Anim->setBool(anim::CanTakeHit, true);
    show(HealthBar, AmountHealth);
    if (AmountHealth <= 0) IsDead = true;
    after(HitReactionLength, [this] {
        if (Anim) Anim->setBool(anim::CanTakeHit, false);
        x = 0; // re-arms the hit sound
    });
}

void PlayerAttributes::PowerHit() {
    AmountPower = std::max(0.0f, AmountPower - PowerCost);
    show(PowerBar, AmountPower);
    if (AmountPower < PowerHitThreshold) CanPowerHit = false;
}

void PlayerAttributes::AssignHealth(float HealthAmount) {
    AmountHealth = show(HealthBar, HealthAmount);
}

void PlayerAttributes::AssignMana(float ManaAmount) {
    AmountPower = show(PowerBar, ManaAmount);
}

void PlayerAttributes::RefillHealth() {
    int stock = store().getInt(keys::Health);
    if (stock <= 0) return;
    AmountHealth = show(HealthBar, 1);
    events::setCount(world(), keys::Health, stock - 1);
}

void PlayerAttributes::RefillMana() {
    int stock = store().getInt(keys::Mana);
    if (stock <= 0) return;
    AmountPower = show(PowerBar, 1);
    events::setCount(world(), keys::Mana, stock - 1);
}

void PlayerAttributes::describe(eng::TypeBuilder<PlayerAttributes>& t) {
    t.field("HealthImageRegen", &PlayerAttributes::HealthImageRegen)
        .field("EnergyImageRegen", &PlayerAttributes::EnergyImageRegen)
        .field("pMov", &PlayerAttributes::pMov)
        .field("Anim", &PlayerAttributes::Anim)
        .field("HealthBar", &PlayerAttributes::HealthBar)
        .field("Health", &PlayerAttributes::Health)
        .field("PowerBar", &PlayerAttributes::PowerBar)
        .field("AmountHealth", &PlayerAttributes::AmountHealth)
        .field("AmountPower", &PlayerAttributes::AmountPower)
        .field("IsDead", &PlayerAttributes::IsDead)
        .field("CanPowerHit", &PlayerAttributes::CanPowerHit)
        .field("TakeHit", &PlayerAttributes::TakeHit)
        .field("AudioPlayer", &PlayerAttributes::AudioPlayer)
        .field("x", &PlayerAttributes::x);
    t.op("TakeDamageFromSoldier", &PlayerAttributes::TakeDamageFromSoldier)
        .op("TakeDamageFromBoss", &PlayerAttributes::TakeDamageFromBoss)
        .op("PowerHit", &PlayerAttributes::PowerHit)
        .op("RefillHealth", &PlayerAttributes::RefillHealth)
        .op("RefillMana", &PlayerAttributes::RefillMana);
}

} // namespace game
