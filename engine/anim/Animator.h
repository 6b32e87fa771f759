#pragma once
// An animation state machine on a character, from a file under animators/. The game only sets
// boolean parameters and asks the name of the current base-layer state.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Type.h"

namespace eng {

class Animator : public Behaviour {
  public:
    /// The machine's file name under animators/ (without ".json").
    std::string controller;
    /// Playback speed: scales clip time.
    float speed = 1.0f;

    /// Sets a parameter; one the machine lacks changes nothing.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Whether the current base-layer state has exactly this name ("Jog" is not "jog").
    bool isState(std::string_view name) const;
    const std::string& stateName() const;
    /// The machine, or null: places found in it (its parameterIndex and stateIndex) hold for as
    /// long as this stays the same.
    const AnimatorController* machine() const { return runtime_ ? runtime_->controller().get() : nullptr; }
    /// By place in the machine, for behaviours that look their names up once; -1 or a place out
    /// of range changes nothing and is never the current state.
    void setBoolAt(int parameter, bool value) {
        if (runtime_) runtime_->setBoolIndex(parameter, value);
    }
    bool isStateAt(int state) const { return runtime_ && runtime_->isStateIndex(state); }
    /// Time in the current state over its clip length (for drawing).
    float normalizedTime() const;
    /// Seconds spent in the current state (wraps for a loop).
    float timeInState() const { return runtime_ ? runtime_->timeInState() : 0.0f; }
    bool hasMachine() const { return runtime_.has_value(); }

    void created() override;
    void onEnabled() override;
    std::string dataProblem(const std::string& dataDir) const override;
    void onDisabled() override;
    /// Advances the machine by one frame (the animation system calls it).
    void advance(float dt);

    static void describe(TypeBuilder<Animator>& t);

  private:
    friend class AnimationSystem;
    int listed_ = -1; // place in the system's list
    std::shared_ptr<const AnimatorController> machine_;
    std::optional<AnimatorRuntime> runtime_;
    struct ParameterPlace {
        const char* name = nullptr;
        uint32_t size = 0;
        int index = -1;
    };
    std::array<ParameterPlace, 4> places_; // the last parameters set by name
    uint8_t nextPlace_ = 0;
};

/// Advances every active animator once per frame, after the continuations.
class AnimationSystem : public SceneSystem {
  public:
    explicit AnimationSystem(Scene&) {}
    int order() const override { return 200; }
    void lateFrame(float dt) override;
    void add(Animator& a);
    void remove(Animator& a);

  private:
    std::vector<Ref<Animator>> animators_;
    bool holes_ = false; // removed ones are emptied in place, swept after the walk
};

} // namespace eng
