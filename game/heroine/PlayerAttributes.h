#pragma once
// The heroine's vitals: health and power as fractions of a full bar, the blows enemies land on
// her, the power a power strike costs and regains, refills from stock, and the death flag.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"

namespace game {

class PlayerMovement;

/// The vitals' numbers.
namespace vitals {
inline constexpr float SoldierBlow = 0.05f;
inline constexpr float BossBlow = 0.1f;
inline constexpr float HitReactionDelay = 2.2f;
inline constexpr float HitReactionLength = 0.1f;
inline constexpr float PowerCost = 0.25f;
inline constexpr float PowerPerSecond = 0.0125f;
inline constexpr float PowerHitThreshold = 0.25f;
inline constexpr float LowHealth = 0.2f;
inline constexpr float LowPower = 0.25f;
inline constexpr float FinalCinematicHealth = 0.5f;
} // namespace vitals

class PlayerAttributes : public eng::Behaviour {
  public:
    /// Shown while health is low.
    eng::Ref<eng::GameObject> HealthImageRegen;
    /// Shown while power is low.
    eng::Ref<eng::GameObject> EnergyImageRegen;
    eng::Ref<PlayerMovement> pMov;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::Image> HealthBar;
    /// Not used by the vitals; the healing fountain copies it.
    float Health = 1;
    eng::Ref<eng::Image> PowerBar;
    /// Current health, 1 = full; may go below 0 after a blow.
    float AmountHealth = 1;
    /// Current power, 1 = full; re-read from the bar every frame.
    float AmountPower = 1;
    bool IsDead = false;
    /// Enough power for a power strike.
    bool CanPowerHit = true;
    eng::SoundClip TakeHit;
    eng::Ref<eng::AudioSource> AudioPlayer;
    /// Once-guard of the hit sound.
    int x = 0;

    /// A soldier's light blow; nothing while she blocks.
    void TakeDamageFromSoldier();
    /// A boss's heavy blow and, 2.2 s later, the hit reaction; nothing while she blocks.
    void TakeDamageFromBoss();
    /// The same blows told with the one who struck (for what shows and sounds them).
    void TakeDamageFromSoldier(eng::GameObject* striker);
    void TakeDamageFromBoss(eng::GameObject* striker);
    /// Pays one power strike.
    void PowerHit();
    void AssignHealth(float HealthAmount);
    void AssignMana(float ManaAmount);
    /// Spends one stored refill ("Health" / "Mana") to fill the bar.
    void RefillHealth();
    void RefillMana();

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<PlayerAttributes>& t);

  private:
    void hitReaction();
    /// She lies fallen: dead, or given up with no health left.
    bool fallen() const;
    // What the events tell: a blow met her guard, a blow landed, her health ran out.
    float shownHealth() const;
    void guarded();
    void struck(float barBefore, bool heavy, eng::GameObject* striker);
};

} // namespace game
