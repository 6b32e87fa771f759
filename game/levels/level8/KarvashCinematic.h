#pragma once
// Karvash's walk-in: the boss walks to his mark under a camera whose field of view widens from
// 10 to 30 degrees and narrows back to 9, one degree per second, over and over; at the mark (a
// "Navigation" trigger) he stops, the camera holds and the opening dialogue starts. The shared
// cinematic layer (its Skip and caption) shows while he walks; Skip puts him on his mark at once.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/media/Camera.h"
#include "engine/nav/NavAgent.h"

namespace game {

class KarvashCinematic : public eng::Behaviour {
  public:
    static constexpr float StartFieldOfView = 10.0f;
    static constexpr float WidestFieldOfView = 30.0f;
    static constexpr float NarrowestFieldOfView = 9.0f;
    static constexpr float WalkPlayback = 1.2f;

    eng::Ref<eng::Animator> Anim;
    eng::Ref<eng::NavAgent> NavAgent;
    eng::Ref<eng::GameObject> Position1;
    /// Still walking in.
    bool CanWalk = false;
    eng::Ref<eng::Camera> CinematicCam;
    eng::Ref<eng::GameObject> FlowChart1;
    /// Widening while true, narrowing while false.
    bool Cinematic = false;
    /// The field of view last set.
    float x = 0;
    /// The cinematic layer with its Skip and caption, shown while he walks in.
    eng::Ref<eng::GameObject> CinematicCanvas;

    /// Ends the walk-in: he stands on his mark and the opening dialogue starts.
    void Skip();

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<KarvashCinematic>& t);

  private:
    void arrive();
};

} // namespace game
