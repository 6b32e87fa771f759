#pragma once
// The self-fighting heroine controller: the stick drives the jog until an enemy comes in reach,
// then she runs an endless three-strike sequence struck against every enemy in reach.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Joystick.h"

namespace game {

class NewRodazScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> Anim;
    std::vector<eng::Ref<eng::GameObject>> enemiesInTrigger;
    /// Set by the first handled enemy entering; the sequence then runs to the end of the scene.
    bool Triggered = false;
    /// Strike guard, re-armed each time the sequence moves on to its next strike (a new strike
    /// state of her state machine).
    int counter = 0;
    /// Step of the automatic sequence: 1, 2, 3.
    int x = 1;
    /// The stick that drives the jog while roaming (the scene's first one when not set).
    eng::Ref<eng::Joystick> Joystick;

    void start() override;
    void physicsStep() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<NewRodazScript>& t);

  private:
    void moveTo(int step, const char* lowered);
    void noteStrike();
    std::string seenState_;
};

/// A minimal strike: once per "Idle"-to-"Idle" cycle, a soldier entering during "Attack1"
/// strikes the enemies the level designer listed.
class RodazDamageScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> Anim;
    std::vector<eng::Ref<eng::GameObject>> enemiesInTrigger;
    int counter = 0;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<RodazDamageScript>& t);
};

} // namespace game
