#pragma once
// Level 6's wave areas: when the heroine walks in, effects mark the spots, the soldiers appear
// one second later and are sent at her half a second after that. Areas 3 and 6 send three
// waves on a fixed clock, whether or not the last wave has been beaten. Each member's
// differences stand in the table below.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/enemies/WaypointSoldiers.h"

namespace game {

struct WaveAreaRule {
    int waves;
    int perWave;         // soldiers (and effects) per wave
    bool once;           // guarded by IsActive: fires on the first entry only
    bool barrierOnEntry; // activates Barrier3 first, on every entry
};

namespace wave_rules {
//                                     waves  per  once   barrier
inline constexpr WaveAreaRule Area1{1, 4, true, false};
inline constexpr WaveAreaRule Area2{1, 6, true, false};
inline constexpr WaveAreaRule Area3{3, 4, true, false};
inline constexpr WaveAreaRule Area4{1, 3, true, false};
inline constexpr WaveAreaRule Area5{1, 6, true, false};
inline constexpr WaveAreaRule Area6{3, 4, false, true};

/// From a wave's effects to its soldiers, and from its soldiers to their attack.
inline constexpr float SpawnAfter = 1.0f;
inline constexpr float AttackAfter = 0.5f;
/// From a wave's attack to the next wave's effects (waves 2 and 3).
inline constexpr float NextWaveAfter[] = {3.0f, 4.0f};
} // namespace wave_rules

/// The shared steps. A soldier or effect already gone when its step comes is skipped.
class WaveArea : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> EnemyList;
    std::vector<eng::Ref<eng::GameObject>> ParticleEffect;
    /// The soldier last looked up (scratch).
    eng::Ref<EnemyLv6AI> EnemyAI;

    void onEnter(eng::Collider& other) override;

  protected:
    explicit WaveArea(const WaveAreaRule& rule) : rule_(rule) {}
    /// Whether this entry starts the sequence (the guarded members mark themselves here).
    virtual bool admit() = 0;
    /// Before the first wave, on every admitted entry.
    virtual void onEntry() {}

  private:
    // One wave's three steps; wave k uses entries perWave*k to perWave*k + perWave-1.
    void StartParticle(int wave);
    void SpawnEnemies(int wave);
    void StartAttack(int wave);
    const WaveAreaRule& rule_;
};

/// A member that fires once: `IsActive` is set on the first entry.
class GuardedWaveArea : public WaveArea {
  public:
    bool IsActive = false;

  protected:
    using WaveArea::WaveArea;
    bool admit() override;
};

class Lvl6Area1 : public GuardedWaveArea {
  public:
    Lvl6Area1() : GuardedWaveArea(wave_rules::Area1) {}
    static void describe(eng::TypeBuilder<Lvl6Area1>& t);
};
class Lvl6Area2 : public GuardedWaveArea {
  public:
    Lvl6Area2() : GuardedWaveArea(wave_rules::Area2) {}
    static void describe(eng::TypeBuilder<Lvl6Area2>& t);
};
class Lvl6Area3 : public GuardedWaveArea {
  public:
    Lvl6Area3() : GuardedWaveArea(wave_rules::Area3) {}
    static void describe(eng::TypeBuilder<Lvl6Area3>& t);
};
class Lvl6Area4 : public GuardedWaveArea {
  public:
    Lvl6Area4() : GuardedWaveArea(wave_rules::Area4) {}
    static void describe(eng::TypeBuilder<Lvl6Area4>& t);
};
class Lvl6Area5 : public GuardedWaveArea {
  public:
    Lvl6Area5() : GuardedWaveArea(wave_rules::Area5) {}
    static void describe(eng::TypeBuilder<Lvl6Area5>& t);
};

/// The last area: no guard, every entry raises its barrier and starts all three waves again.
class Lvl6Area6 : public WaveArea {
  public:
    eng::Ref<eng::GameObject> Barrier3;

    Lvl6Area6() : WaveArea(wave_rules::Area6) {}
    static void describe(eng::TypeBuilder<Lvl6Area6>& t);

  protected:
    bool admit() override { return true; }
    void onEntry() override;
};

} // namespace game
