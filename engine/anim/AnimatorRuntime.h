#pragma once
// One character's animation state machine: its parameter values, current state and clip time,
// over a shared AnimatorController.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace eng {

/// Per-character runtime. Cheap to copy; the controller is shared, never modified.
/// Without a controller (default-constructed or null) it has no parameters and no state:
/// setting does nothing, every state test is false and stateName() is empty.
class AnimatorRuntime {
  public:
    /// A runtime with no controller.
    AnimatorRuntime() = default;
    /// Starts in the controller's default state, all parameters false, speed 1.
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

    /// The shared data, or null.
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    /// Sets a parameter; a name the controller lacks changes nothing. Takes effect on the next advance.
    void setBool(std::string_view name, bool value);
    /// Sets a parameter by index (AnimatorController::parameterIndex); out of range changes nothing.
    void setBoolIndex(int parameter, bool value);
    /// The parameter's value; false for a name the controller lacks.
    bool getBool(std::string_view name) const;

    /// True when the current state's name is exactly `name` (case-sensitive).
    bool isState(std::string_view name) const;
    /// Index of a state by exact name for isStateIndex, or -1. Look it up once, test it every frame.
    int stateIndex(std::string_view name) const;
    /// True when the current state is `state` (an index from stateIndex; -1 never matches).
    bool isStateIndex(int state) const { return state >= 0 && state == state_; }
    /// The current state's index, or -1 without a controller.
    int currentState() const { return state_; }
    /// The current state's name; empty without a controller.
    const std::string& stateName() const;

    /// Seconds of clip played in the current state: wraps for a loop, stops at the length otherwise.
    float timeInState() const { return time_; }
    /// timeInState() / clip length, in [0, 1]; for the renderer.
    float normalizedTime() const;
    /// True once a non-looping clip has reached its end; cleared when the state changes.
    bool ended() const { return ended_; }

    /// Playback speed scaling clip time; negative or NaN is taken as 0 (clips never run backwards).
    void setSpeed(float speed);
    /// The playback speed, 1 by default.
    float speed() const { return speed_; }

    /// One frame: fires at most one transition (any-state ones first, then the current state's,
    /// in file order; the new state starts at time 0), then plays dt * speed seconds of the clip.
    /// A clip that ends here lets its onEnd transitions fire on the next advance. Negative dt is 0.
    void advance(float dt);

  private:
    bool conditionsHold(const AnimatorTransition& transition) const;
    void enter(int state);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<unsigned char> parameters_;
    int state_ = -1;
    float time_ = 0;
    bool ended_ = false;
    float speed_ = 1;
};

} // namespace eng
