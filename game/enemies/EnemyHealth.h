#pragma once
// Enemy health: every enemy carries one of these. A hit lowers `Health` and the bar by fixed
// amounts (two independent counters); at 0 or below the bar is hidden and `IsDead` is raised.
// The members differ only in their numbers, which stand together in the table below.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"

namespace game {

/// One member's numbers.
struct HealthRule {
    float startHealth;
    float normalHealth, normalBar; // DamageTaken
    float powerHealth, powerBar;   // the power hit (0 when the member has none)
    bool dividesByFactor;          // bar steps are divided by HealthFactor
};

/// The whole family. At death `EnemyHealth`, `EnemySoldierHealth`, Geopardo's, Vulkan's and
/// Dazbog's hide `FullHealthBar`; Bilu's and Flin's hide their bar image's own object; Enemy2's
/// hides its `HealthBar` object, whose horizontal scale is its bar.
// clang-format off
namespace health_rules {
//                                       start  normal: health bar    power: health bar         bar / HealthFactor
inline constexpr HealthRule Enemy        {200,  50,  0.25f,           200, 1.0f,                true};
inline constexpr HealthRule EnemySoldier {200,  50,  0.25f,           200, 1.0f,                false};
inline constexpr HealthRule Bilu         {1000, 100, 0.1f,            300, 0.3f,                false};
inline constexpr HealthRule Flin         {1000, 100, 0.1f,            300, 0.3f,                false};
inline constexpr HealthRule Geopardo     {500,  50,  0.1f,            150, 0.3030303f,          false};
inline constexpr HealthRule Vulkan       {400,  50,  0.125f,          150, 0.3030303f,          false};
inline constexpr HealthRule Dazbog       {500,  50,  0.1f,            150, 0.3030303f,          false};
inline constexpr HealthRule Enemy2       {300,  25,  0.125f,          0,   0,                   false};
} // namespace health_rules
// clang-format on

/// What the family shares: the counters, the bar and the death flag.
class HealthCore : public eng::Behaviour {
  public:
    float Health = 200;
    float AmountHealth = 1;
    bool IsDead = false;

  protected:
    /// One blow of `rule`'s normal or power kind: lowers both counters, shows the bar, and at 0
    /// or below hides `hide` and raises IsDead. `factor` divides the bar step where the rule says.
    void hit(const HealthRule& rule, bool power, float factor, eng::Image* bar, eng::GameObject* hide);
};

class EnemyHealth : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::GameObject> FullHealthBar;
    /// Divisor of the bar step: the starting Health / 200 empties bar and health together.
    float HealthFactor = 1;

    EnemyHealth() { Health = health_rules::Enemy.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPowAttack();

    static void describe(eng::TypeBuilder<EnemyHealth>& t);
};

/// Beside `EnemyHealth` on the squad soldiers; only the alternative controller strikes it.
class EnemySoldierHealth : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::GameObject> FullHealthBar;

    EnemySoldierHealth() { Health = health_rules::EnemySoldier.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPowAttack();
    static void describe(eng::TypeBuilder<EnemySoldierHealth>& t);
};

/// Bilu's: hides the bar image's own object at death.
class BiluHealthScript : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;

    BiluHealthScript() { Health = health_rules::Bilu.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPow();
    static void describe(eng::TypeBuilder<BiluHealthScript>& t);
};

/// Flin's: as Bilu's, and its normal hit writes "Damage taken" (and "Flin Died" when it kills).
class FlinHealthScript : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;

    FlinHealthScript() { Health = health_rules::Flin.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPow();
    static void describe(eng::TypeBuilder<FlinHealthScript>& t);
};

class GeopardoHealthScript : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::GameObject> FullHealthBar;

    GeopardoHealthScript() { Health = health_rules::Geopardo.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPowAttack();
    static void describe(eng::TypeBuilder<GeopardoHealthScript>& t);
};

class VulkanHealthScript : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::GameObject> FullHealthBar;

    VulkanHealthScript() { Health = health_rules::Vulkan.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPowAttack();
    static void describe(eng::TypeBuilder<VulkanHealthScript>& t);
};

/// Dazbog's variant: while `IsVurnable` is false (as it is from start) hits change nothing.
class DazbogHealthScript : public HealthCore {
  public:
    eng::Ref<eng::Image> HealthBar;
    eng::Ref<eng::GameObject> FullHealthBar;
    bool IsVurnable = false;

    DazbogHealthScript() { Health = health_rules::Dazbog.startHealth; }
    void start() override;
    void DamageTaken();
    void DamageTakenFromPowAttack();
    static void describe(eng::TypeBuilder<DazbogHealthScript>& t);
};

/// A bar kept as the horizontal scale of a scene object; no power hit.
class Enemy2HealthScript : public HealthCore {
  public:
    eng::Ref<eng::GameObject> HealthBar;

    Enemy2HealthScript() { Health = health_rules::Enemy2.startHealth; }
    void start() override;
    void DamageTaken();
    static void describe(eng::TypeBuilder<Enemy2HealthScript>& t);
};

} // namespace game
