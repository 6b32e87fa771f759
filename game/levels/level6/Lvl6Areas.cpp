#include "game/levels/level6/Lvl6Areas.h"

#include "engine/physics/Collider.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

// The table and the classes must tell the same story: only the last area is unguarded and
// raises its barrier.
static_assert(wave_rules::Area1.once && wave_rules::Area2.once && wave_rules::Area3.once &&
              wave_rules::Area4.once && wave_rules::Area5.once && !wave_rules::Area6.once);
static_assert(!wave_rules::Area1.barrierOnEntry && !wave_rules::Area5.barrierOnEntry &&
              wave_rules::Area6.barrierOnEntry);

namespace {
// Lets a list be shorter than the rule expects: index 11 in a list of 8 gives null, and the caller
// skips it.
eng::GameObject* entry(const std::vector<eng::Ref<eng::GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}
} // namespace

void WaveArea::onEnter(eng::Collider& other) {
    if (!steps::isHeroine(other)) return;
    // Asked before onEntry(), so a refused entry has no side effects.
    if (!admit()) return;
    onEntry();
    StartParticle(0);
}

void WaveArea::StartParticle(int wave) {
    // With four per wave, wave 2 covers entries 8 to 11.
    for (int i = 0; i < rule_.perWave; ++i)
        if (eng::GameObject* fx = entry(ParticleEffect, wave * rule_.perWave + i)) fx->setActive(true);
    after(wave_rules::SpawnAfter, [this, wave] { SpawnEnemies(wave); });
}

void WaveArea::SpawnEnemies(int wave) {
    for (int i = 0; i < rule_.perWave; ++i)
        if (eng::GameObject* soldier = entry(EnemyList, wave * rule_.perWave + i)) soldier->setActive(true);
    after(wave_rules::AttackAfter, [this, wave] { StartAttack(wave); });
}

void WaveArea::StartAttack(int wave) {
    for (int i = 0; i < rule_.perWave; ++i) {
        const int k = wave * rule_.perWave + i;
        // The effect goes even when its soldier has already fallen, so no marker is left behind.
        if (eng::GameObject* fx = entry(ParticleEffect, k)) fx->setActive(false);
        eng::GameObject* soldier = entry(EnemyList, k);
        // Reset to null for a missing soldier, so the previous one is not taken for it on the next
        // line.
        EnemyAI = soldier ? soldier->getComponent<EnemyLv6AI>() : nullptr;
        if (EnemyAI) EnemyAI->HasAttacked = true;
    }
    // For three waves the effects start 0, 4.5 and 10 seconds after entry: 1 + 0.5 + 3, then 1 +
    // 0.5 + 4 more. The test also keeps the index inside NextWaveAfter, which has two entries; a
    // fourth wave would need a third.
    if (wave + 1 < rule_.waves)
        after(wave_rules::NextWaveAfter[wave], [this, wave] { StartParticle(wave + 1); });
}

// The flag is set on admission, not when the waves end, so coming back while they are running
// cannot start a second chain.
bool GuardedWaveArea::admit() {
    if (IsActive) return false;
    IsActive = true;
    return true;
}

void Lvl6Area6::onEntry() {
    steps::setActive(Barrier3, true);
}

namespace {
template <class T> void describeWaveArea(eng::TypeBuilder<T>& t) {
    t.field("EnemyList", &T::EnemyList).field("ParticleEffect", &T::ParticleEffect);
    if constexpr (std::is_base_of_v<GuardedWaveArea, T>) t.field("IsActive", &T::IsActive);
    t.prop("EnemyAI", [](const T& a) { return a.EnemyAI.get() != nullptr; });
}
} // namespace

void Lvl6Area1::describe(eng::TypeBuilder<Lvl6Area1>& t) {
    describeWaveArea(t);
}
void Lvl6Area2::describe(eng::TypeBuilder<Lvl6Area2>& t) {
    describeWaveArea(t);
}
void Lvl6Area3::describe(eng::TypeBuilder<Lvl6Area3>& t) {
    describeWaveArea(t);
}
void Lvl6Area4::describe(eng::TypeBuilder<Lvl6Area4>& t) {
    describeWaveArea(t);
}
void Lvl6Area5::describe(eng::TypeBuilder<Lvl6Area5>& t) {
    describeWaveArea(t);
}
void Lvl6Area6::describe(eng::TypeBuilder<Lvl6Area6>& t) {
    describeWaveArea(t);
    t.field("Barrier3", &Lvl6Area6::Barrier3);
}

} // namespace game
