#pragma once
// The shared, immutable part of an animation state machine: parameters, states and transitions,
// loaded once from data/animators/NAME.json and used by every character that names it.
//
// File format (every key shown; unknown keys are rejected):
//
//   {
//     "parameters": ["CanJog", "CanAttack1", "CanDie"],
//     "defaultState": "Idle",
//     "states": [
//       { "name": "Idle",    "length": 1.0, "loop": true },
//       { "name": "Jog",     "length": 0.8, "loop": true },
//       { "name": "Attack1", "length": 1.2, "loop": false },
//       { "name": "Death",   "length": 2.0, "loop": false }
//     ],
//     "transitions": [
//       { "from": "*",       "to": "Death",   "when": { "CanDie": true } },
//       { "from": "Idle",    "to": "Attack1", "when": { "CanAttack1": true } },
//       { "from": "Attack1", "to": "Idle",    "onEnd": true },
//       { "from": "Idle",    "to": "Jog",     "when": { "CanJog": true } },
//       { "from": "Jog",     "to": "Idle",    "when": { "CanJog": false } }
//     ]
//   }
//
// - "parameters": boolean parameter names, all false at start. Optional (none).
// - "defaultState": the state a new runtime starts in. Required.
// - "states": at least one; "name" unique, case-sensitive, not "*"; "length" is the clip length
//   in seconds (> 0); "loop" optional, default false.
// - "transitions": optional, checked in file order. "from" is a state name or "*" (any state;
//   never re-enters the state it is already in). "when" maps parameters to the values they must
//   all have; "onEnd": true also waits for a non-looping clip to reach its end. At least one of
//   the two is required, so a transition never fires unconditionally.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// One state of a machine: a named clip.
struct AnimatorState {
    std::string name;  ///< exact, case-sensitive
    float length = 1;  ///< clip length in seconds, > 0
    bool loop = false; ///< a looping clip never ends
};

/// One parameter test of a transition.
struct AnimatorCondition {
    int parameter = 0;  ///< index into AnimatorController::parameters()
    bool value = false; ///< the value the parameter must have
};

/// A transition between states, with its parameters and clip-end test already interned.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;                ///< state index, or kAnyState
    int to = 0;                          ///< state index
    std::vector<AnimatorCondition> when; ///< all must hold
    bool onEnd = false;                  ///< also requires the current clip to have ended
};

/// Shared machine data. Immutable once loaded; hold it through a shared_ptr.
class AnimatorController {
  public:
    /// Reads and parses the file at `path`. Null on failure, with "file:line: field: problem" in
    /// `error` when it is given. Never throws.
    static std::shared_ptr<const AnimatorController> load(const std::string& path, std::string* error);

    /// Parses JSON `text`; `fileName` only labels error messages. Null on failure. Never throws.
    static std::shared_ptr<const AnimatorController> parse(std::string_view text, std::string_view fileName,
                                                           std::string* error);

    /// Index of the state with exactly this name, or -1.
    int stateIndex(std::string_view name) const;
    /// Index of the parameter with exactly this name, or -1.
    int parameterIndex(std::string_view name) const;

    /// States in file order.
    const std::vector<AnimatorState>& states() const { return states_; }
    /// Parameter names in file order.
    const std::vector<std::string>& parameters() const { return parameters_; }
    /// Transitions in file order.
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Index of the state a new runtime starts in.
    int defaultState() const { return defaultState_; }

    /// Indices into transitions() of the any-state transitions, in file order.
    std::span<const int> anyStateTransitions() const { return anyState_; }
    /// Indices into transitions() of the transitions leaving `state`, in file order.
    std::span<const int> transitionsFrom(int state) const;

  private:
    friend class AnimatorControllerBuilder;
    AnimatorController() = default;

    std::vector<std::string> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;
    // Sorted by name for lookups without hashing.
    std::vector<std::pair<std::string, int>> stateLookup_;
    std::vector<std::pair<std::string, int>> parameterLookup_;
};

} // namespace eng
