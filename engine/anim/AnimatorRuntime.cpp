/*
 * Plays a shared AnimatorController for one character. Parameters keep their values until set
 * again; each advance tests transitions against them, switches state at most once and then moves
 * the clip time. The builder has checked the indices stored in the controller, so they are used
 * here without range tests. A state_ of -1 marks a runtime with no controller, and methods test it
 * before reading controller data.
 */
#include "engine/anim/AnimatorRuntime.h"

#include <cmath>
#include <utility>

namespace eng {

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (!controller_) return;
    parameters_.assign(controller_->parameters().size(), 0);
    state_ = controller_->defaultState();
}

void AnimatorRuntime::setBool(std::string_view name, bool value) {
    if (controller_) setBoolIndex(controller_->parameterIndex(name), value);
}

void AnimatorRuntime::setBoolIndex(int parameter, bool value) {
    if (parameter < 0 || static_cast<size_t>(parameter) >= parameters_.size()) return;
    parameters_[static_cast<size_t>(parameter)] = value ? 1 : 0;
}

bool AnimatorRuntime::getBool(std::string_view name) const {
    if (!controller_) return false;
    const int parameter = controller_->parameterIndex(name);
    return parameter >= 0 && parameters_[static_cast<size_t>(parameter)] != 0;
}

bool AnimatorRuntime::isState(std::string_view name) const {
    return state_ >= 0 && stateName() == name;
}

int AnimatorRuntime::stateIndex(std::string_view name) const {
    return controller_ ? controller_->stateIndex(name) : -1;
}

const std::string& AnimatorRuntime::stateName() const {
    // Static, so the returned reference stays valid when there is no state to name.
    static const std::string none;
    return state_ >= 0 ? controller_->states()[static_cast<size_t>(state_)].name : none;
}

float AnimatorRuntime::normalizedTime() const {
    if (state_ < 0) return 0;
    return time_ / controller_->states()[static_cast<size_t>(state_)].length;
}

void AnimatorRuntime::setSpeed(float speed) {
    speed_ = speed > 0 ? speed : 0;
}

bool AnimatorRuntime::conditionsHold(const AnimatorTransition& transition) const {
    if (transition.onEnd && !ended_) return false;
    for (const AnimatorCondition& condition : transition.when)
        if ((parameters_[static_cast<size_t>(condition.parameter)] != 0) != condition.value) return false;
    return true;
}

void AnimatorRuntime::enter(int state) {
    state_ = state;
    time_ = 0;
    ended_ = false;
}

void AnimatorRuntime::advance(float dt) {
    if (state_ < 0) return;
    const auto& transitions = controller_->transitions();

    bool switched = false;
    for (const int i : controller_->anyStateTransitions()) {
        const AnimatorTransition& t = transitions[static_cast<size_t>(i)];
        // Without the first test, a death transition whose parameter stays true would restart its
        // clip at 0 on every frame.
        if (t.to != state_ && conditionsHold(t)) {
            enter(t.to);
            switched = true;
            break;
        }
    }
    // After an any-state switch state_ is already the new state, whose own transitions wait for
    // the next call.
    if (!switched) {
        for (const int i : controller_->transitionsFrom(state_)) {
            const AnimatorTransition& t = transitions[static_cast<size_t>(i)];
            if (conditionsHold(t)) {
                enter(t.to);
                break;
            }
        }
    }

    const float step = dt > 0 ? dt * speed_ : 0;
    const AnimatorState& clip = controller_->states()[static_cast<size_t>(state_)];
    if (clip.loop) {
        // Keeps the overshoot: with length 0.8, time 0.7 and step 0.3 the loop continues at 0.2.
        time_ = std::fmod(time_ + step, clip.length);
    } else if (!ended_) {
        time_ += step;
        if (time_ >= clip.length) {
            // Drops the overshoot, so normalizedTime ends at exactly 1. Transitions were tested
            // above, so they first see ended_ on the next call.
            time_ = clip.length;
            ended_ = true;
        }
    }
}

} // namespace eng
