#pragma once
// Two small behaviours: a bar that keeps facing the camera, and a swipe reporter.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Type.h"

namespace game {

/// Keeps its object turned toward the main camera every frame. The scene turns all of them in one
/// pass at the frame's end, once the crowd and the camera have moved.
class healthBarlooking : public eng::Behaviour {
  public:
    void onEnabled() override;
    static void describe(eng::TypeBuilder<healthBarlooking>& t) {}

  private:
    bool listed_ = false; // in the scene's pass, which skips it while it is off
};

/// Logs "Right Swipe" or "Left Swipe" when the first touch ends after enough horizontal travel.
class CheckForSwipe : public eng::Behaviour {
  public:
    /// Where the current touch began, in screen pixels.
    eng::Vec3 StartPos;
    /// Horizontal travel a touch must exceed to count as a swipe.
    float MinSwipeDistance = 50;

    void frame() override;
    static void describe(eng::TypeBuilder<CheckForSwipe>& t) {
        t.field("StartPos", &CheckForSwipe::StartPos)
            .field("MinSwipeDistance", &CheckForSwipe::MinSwipeDistance);
    }
};

} // namespace game
