#pragma once
// What the closing cinematics of levels 4 and 5 share: Zahak keeps striking while two particle
// effects play, the heroine vanishes and the fade to the next scene starts. The chain runs once,
// from the first frame the component is enabled; enabling it again changes nothing.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

namespace closing_rules {
/// Waits of the chain's four steps: Particle1 on, Particle2 on and the heroine gone, Particle2
/// off, the fade. The fade object is activated 8 s after the enabling.
inline constexpr float StartParticle1Wait = 1.0f;
inline constexpr float StartParticle2Wait = 1.0f;
inline constexpr float StopParticle2Wait = 5.0f;
inline constexpr float StartNextSceneWait = 1.0f;
} // namespace closing_rules

/// Deactivates `object` unless it is, or holds, the heroine's tagged object: with that gone the
/// death screen would end the level in scene 0 before the fade records it. Says so in the log.
void hideUnlessHeroine(eng::Behaviour& self, const eng::Ref<eng::GameObject>& object);

class ClosingCinematic : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Cam2;
    eng::Ref<eng::GameObject> PlayerPos;
    eng::Ref<eng::GameObject> Particle1;
    eng::Ref<eng::GameObject> Particle2;
    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::GameObject> TransitionWindow;

    void frame() override;

    // The chain, one delayed step each.
    void StartParticle1();
    void StartParticle2();
    void StopParticle2();
    void StartNextScene();

  protected:
    template <class T> static void describeShared(eng::TypeBuilder<T>& t) {
        t.field("Cam2", &T::Cam2).field("PlayerPos", &T::PlayerPos);
        t.field("Particle1", &T::Particle1).field("Particle2", &T::Particle2);
        t.field("TransitionWindow", &T::TransitionWindow);
        t.prop("chainStarted", [](const T& c) { return c.chainStarted_; });
    }
    /// Step 2's own part: what of the heroine disappears at the strike.
    virtual void hideHeroine() = 0;

    bool chainStarted_ = false;
};

} // namespace game
