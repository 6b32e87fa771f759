#include "game/enemies/EnemyHealth.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/vocabulary/Events.h"

namespace game {

using namespace health_rules;

namespace {
// A bar that begins partly empty is counted down from where it is drawn. With no image the count
// begins at 1, so the counter still runs although nothing shows it.
float barOf(const eng::Ref<eng::Image>& bar) {
    return bar ? bar->fillAmount() : 1.0f;
}

// The counters live in HealthCore but each concrete type has its own builder, so the inherited
// members are registered once per type, under the same three names.
template <class T> void describeCounters(eng::TypeBuilder<T>& t) {
    t.field("Health", &T::Health).field("AmountHealth", &T::AmountHealth).field("IsDead", &T::IsDead);
}
} // namespace

void HealthCore::hit(const HealthRule& rule, bool power, float factor, eng::Image* bar,
                     eng::GameObject* hide) {
    const bool wasDead = IsDead;
    const float shown = eng::clamp01(AmountHealth);
    Health -= power ? rule.powerHealth : rule.normalHealth;
    float step = power ? rule.powerBar : rule.normalBar;
    // Kept at 0 or more, like the bar that shows it.
    AmountHealth = std::max(0.0f, AmountHealth - (rule.dividesByFactor ? step / factor : step));
    if (bar) bar->setFillAmount(AmountHealth);
    if (Health <= 0) {
        if (hide) hide->setActive(false);
        IsDead = true;
    }
    if (wasDead) return; // a blow on one already down shows nothing
    // Nor one on a bar already empty.
    if (shown > 0)
        world().events().raise(
            events::BlowLanded{&gameObject(), shown - eng::clamp01(AmountHealth), power, {}});
    if (IsDead) world().events().raise(events::FigureFell{&gameObject()});
}

// ---- EnemyHealth ---------------------------------------------------------------------------

void EnemyHealth::start() {
    AmountHealth = barOf(HealthBar);
}
// The Enemy rule is the one row that divides by the factor, so HealthFactor matters to this type
// alone; the others pass 1.
void EnemyHealth::DamageTaken() {
    hit(Enemy, false, HealthFactor, HealthBar.get(), FullHealthBar.get());
}
// The power blow takes 200, the whole default Health. An enemy given 400 Health and factor 2
// survives the first one with 200 Health and half a bar.
void EnemyHealth::DamageTakenFromPowAttack() {
    hit(Enemy, true, HealthFactor, HealthBar.get(), FullHealthBar.get());
}
void EnemyHealth::describe(eng::TypeBuilder<EnemyHealth>& t) {
    t.field("HealthBar", &EnemyHealth::HealthBar).field("FullHealthBar", &EnemyHealth::FullHealthBar);
    describeCounters(t);
    t.field("HealthFactor", &EnemyHealth::HealthFactor);
    t.op("DamageTaken", &EnemyHealth::DamageTaken)
        .op("DamageTakenFromPowAttack", &EnemyHealth::DamageTakenFromPowAttack);
}

// ---- EnemySoldierHealth --------------------------------------------------------------------

void EnemySoldierHealth::start() {
    AmountHealth = barOf(HealthBar);
}
// The numbers match EnemyHealth's, but the counters and the flag are this component's own: a blow
// here leaves an EnemyHealth on the same object unchanged.
void EnemySoldierHealth::DamageTaken() {
    hit(EnemySoldier, false, 1, HealthBar.get(), FullHealthBar.get());
}
void EnemySoldierHealth::DamageTakenFromPowAttack() {
    hit(EnemySoldier, true, 1, HealthBar.get(), FullHealthBar.get());
}
void EnemySoldierHealth::describe(eng::TypeBuilder<EnemySoldierHealth>& t) {
    t.field("HealthBar", &EnemySoldierHealth::HealthBar)
        .field("FullHealthBar", &EnemySoldierHealth::FullHealthBar);
    describeCounters(t);
    t.op("DamageTaken", &EnemySoldierHealth::DamageTaken)
        .op("DamageTakenFromPowAttack", &EnemySoldierHealth::DamageTakenFromPowAttack);
}

// ---- Bilu and Flin: the bar image's own object is hidden -------------------------------------

namespace {
// Gives hit() the object to hide. Without an image both the bar and the object are null, and the
// blow still counts.
eng::GameObject* barObject(const eng::Ref<eng::Image>& bar) {
    return bar ? &bar->gameObject() : nullptr;
}
} // namespace

void BiluHealthScript::start() {
    AmountHealth = barOf(HealthBar);
}
// Ten normal blows of 100 use up 1000. Power blows need four: 700, 400, 100, then -200.
void BiluHealthScript::DamageTaken() {
    hit(Bilu, false, 1, HealthBar.get(), barObject(HealthBar));
}
void BiluHealthScript::DamageTakenFromPow() {
    hit(Bilu, true, 1, HealthBar.get(), barObject(HealthBar));
}
void BiluHealthScript::describe(eng::TypeBuilder<BiluHealthScript>& t) {
    t.field("HealthBar", &BiluHealthScript::HealthBar);
    describeCounters(t);
    t.op("DamageTaken", &BiluHealthScript::DamageTaken)
        .op("DamageTakenFromPow", &BiluHealthScript::DamageTakenFromPow);
}

void FlinHealthScript::start() {
    AmountHealth = barOf(HealthBar);
}
// Health is tested after the blow, so the second line is also written for a normal blow that lands
// once Health is already at or below 0. The power blow writes neither line.
void FlinHealthScript::DamageTaken() {
    log().line("Damage taken");
    hit(Flin, false, 1, HealthBar.get(), barObject(HealthBar));
    if (Health <= 0) log().line("Flin Died");
}
void FlinHealthScript::DamageTakenFromPow() {
    hit(Flin, true, 1, HealthBar.get(), barObject(HealthBar));
}
void FlinHealthScript::describe(eng::TypeBuilder<FlinHealthScript>& t) {
    t.field("HealthBar", &FlinHealthScript::HealthBar);
    describeCounters(t);
    t.op("DamageTaken", &FlinHealthScript::DamageTaken)
        .op("DamageTakenFromPow", &FlinHealthScript::DamageTakenFromPow);
}

// ---- Geopardo, Vulkan, Dazbog ----------------------------------------------------------------

void GeopardoHealthScript::start() {
    AmountHealth = barOf(HealthBar);
}
void GeopardoHealthScript::DamageTaken() {
    hit(Geopardo, false, 1, HealthBar.get(), FullHealthBar.get());
}
// Three power blows leave 50 Health and about 0.09 of the bar; the fourth kills.
void GeopardoHealthScript::DamageTakenFromPowAttack() {
    hit(Geopardo, true, 1, HealthBar.get(), FullHealthBar.get());
}
void GeopardoHealthScript::describe(eng::TypeBuilder<GeopardoHealthScript>& t) {
    t.field("HealthBar", &GeopardoHealthScript::HealthBar)
        .field("FullHealthBar", &GeopardoHealthScript::FullHealthBar);
    describeCounters(t);
    t.op("DamageTaken", &GeopardoHealthScript::DamageTaken)
        .op("DamageTakenFromPowAttack", &GeopardoHealthScript::DamageTakenFromPowAttack);
}

void VulkanHealthScript::start() {
    AmountHealth = barOf(HealthBar);
}
void VulkanHealthScript::DamageTaken() {
    hit(Vulkan, false, 1, HealthBar.get(), FullHealthBar.get());
}
// The third power blow kills (400 - 450 = -50) while the fill is still about 0.09; hiding
// FullHealthBar takes that remainder off the screen.
void VulkanHealthScript::DamageTakenFromPowAttack() {
    hit(Vulkan, true, 1, HealthBar.get(), FullHealthBar.get());
}
void VulkanHealthScript::describe(eng::TypeBuilder<VulkanHealthScript>& t) {
    t.field("HealthBar", &VulkanHealthScript::HealthBar)
        .field("FullHealthBar", &VulkanHealthScript::FullHealthBar);
    describeCounters(t);
    t.op("DamageTaken", &VulkanHealthScript::DamageTaken)
        .op("DamageTakenFromPowAttack", &VulkanHealthScript::DamageTakenFromPowAttack);
}

void DazbogHealthScript::start() {
    AmountHealth = barOf(HealthBar);
    // Overwrites whatever value the registered field was given, so the flag has to be raised after
    // start() has run.
    IsVurnable = false;
}
void DazbogHealthScript::DamageTaken() {
    // Tested ahead of hit() so that a refused blow moves neither counter and cannot raise IsDead.
    if (!IsVurnable) return;
    hit(Dazbog, false, 1, HealthBar.get(), FullHealthBar.get());
}
void DazbogHealthScript::DamageTakenFromPowAttack() {
    if (!IsVurnable) return;
    hit(Dazbog, true, 1, HealthBar.get(), FullHealthBar.get());
}
void DazbogHealthScript::describe(eng::TypeBuilder<DazbogHealthScript>& t) {
    t.field("HealthBar", &DazbogHealthScript::HealthBar)
        .field("FullHealthBar", &DazbogHealthScript::FullHealthBar);
    describeCounters(t);
    t.field("IsVurnable", &DazbogHealthScript::IsVurnable);
    t.op("DamageTaken", &DazbogHealthScript::DamageTaken)
        .op("DamageTakenFromPowAttack", &DazbogHealthScript::DamageTakenFromPowAttack);
}

// ---- Enemy2: the bar is an object's horizontal scale ----------------------------------------

void Enemy2HealthScript::start() {
    AmountHealth = HealthBar ? HealthBar->localScale().x : 1.0f;
}
void Enemy2HealthScript::DamageTaken() {
    Health -= Enemy2.normalHealth;
    AmountHealth = std::max(0.0f, AmountHealth - Enemy2.normalBar); // a scale below 0 would mirror the bar
    if (eng::GameObject* bar = HealthBar.get()) bar->setLocalScale({AmountHealth, 1, 1});
    if (Health <= 0) {
        if (eng::GameObject* bar = HealthBar.get()) bar->setActive(false);
        IsDead = true;
    }
}
void Enemy2HealthScript::describe(eng::TypeBuilder<Enemy2HealthScript>& t) {
    t.field("HealthBar", &Enemy2HealthScript::HealthBar);
    describeCounters(t);
    t.op("DamageTaken", &Enemy2HealthScript::DamageTaken);
}

} // namespace game
