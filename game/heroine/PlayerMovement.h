#pragma once
// The heroine's controller: turns the stick and the on-screen buttons into requests to her
// animation state machine, and resolves her strikes against the enemies in her reach.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Joystick.h"

namespace game {

class PlayerAttributes;

class PlayerMovement : public eng::Behaviour {
  public:
    /// The heroine's state machine (the death screen lowers "CanDie" through it).
    eng::Ref<eng::Animator> Anim;
    /// Which normal strike the next press requests: false "CanAttack2", true "CanAttack1".
    bool NormalAttackType = false;
    eng::Ref<PlayerAttributes> pAttributes;
    /// Strike guard: one damage pass between two "Idle" frames.
    int counter = 0;
    /// Enemies in her reach (destroyed entries are pruned every frame).
    std::vector<eng::Ref<eng::GameObject>> enemiesInTrigger;
    /// While set she takes no damage and soldiers hold their strikes.
    bool IsBlocking = false;
    eng::Ref<eng::Joystick> Joystick;
    /// Once-guard shared by the strike sound and the power charge.
    int x = 0;
    eng::SoundClip PowerHit;
    eng::SoundClip Death;
    eng::Ref<eng::AudioSource> AudioPlayer;
    /// Once-guard of the death sound.
    int z = 0;
    /// Element 0 is where both power effects appear.
    std::array<eng::Ref<eng::GameObject>, 6> Effect;
    eng::Prefab LightingEffectPrefab;
    eng::Prefab FireEffectPrefab;
    /// Once-guards of the fire and lightning spawns.
    int a = 0;
    int b = 0;
    /// The two blocking bosses whose guard withholds her blows ("Lvl6" and "Lvl8" only).
    eng::Ref<eng::GameObject> GuenaRef;
    eng::Ref<eng::GameObject> KarvashRef;
    /// Their behaviours (`GuenaAI`, `KarvashAI`), looked up at start; empty elsewhere.
    eng::Ref<eng::Behaviour> GAi;
    eng::Ref<eng::Behaviour> KarvAI;

    // Buttons.
    void NormalAttack();
    void SpecialAttack();
    void FirePowEffect();
    void LigntingPowEffect();
    void SwingAttack();
    void StartBlocking();
    void StopBlocking();
    /// Restarts the current level.
    void ResetGame();
    void ExitButton();

    void start() override;
    void physicsStep() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<PlayerMovement>& t);

  private:
    bool inState(std::string_view state) const;
    void setParam(std::string_view name, bool on);
    void listEnemy(eng::GameObject* enemy);
    void pruneDestroyed();
    bool bossBlocking(std::string_view tag) const;
};

/// Her strikes reach enemies of this tag (one of the fourteen her trigger volume lists).
bool struckByHerStrikes(const std::string& tag);

} // namespace game
