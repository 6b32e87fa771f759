#pragma once
// Components live on one game object; behaviours add an enabled flag and the engine's hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Scene;
class World;
class Collider;
class Log;
class Random;
class Store;
struct Time;
struct Input;
struct TypeInfo;

class Component : public Object {
  public:
    ~Component() override = default;
    /// The object this component sits on; valid for the component's whole life.
    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    World& world() const;
    /// The registered type of this component, or null for an unregistered one.
    const TypeInfo* typeInfo() const;
    virtual bool isBehaviour() const { return false; }

    /// Once, when the object is first active in the hierarchy (or at once if it already is).
    virtual void created() {}
    /// Once, just before the component is destroyed (with its object or on removal).
    virtual void destroying() {}
    /// A problem with the designer's data that would only show at run time (a field naming a
    /// file that is missing or broken), or empty. `dataDir` is the data folder. For `rodaz check`.
    virtual std::string dataProblem(const std::string& dataDir) const { return {}; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool removeQueued_ = false;
};

/// Which of a behaviour's per-step hooks do anything: the scene calls only those.
enum Hook : uint8_t { kFrameHook = 1, kPhysicsStepHook = 2, kTriggerHooks = 4, kAllHooks = 7 };

class Behaviour : public Component {
  public:
    bool isBehaviour() const override { return true; }
    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls onEnabled / onDisabled when the object is active.
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy: only then do its hooks run.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    /// The hooks this behaviour's class overrides (all of them when it was made without its type).
    uint8_t hooks() const { return hooks_; }

    /// Before the first frame step in which this behaviour is enabled and active.
    virtual void start() {}
    /// Once per frame.
    virtual void frame() {}
    /// Once per fixed physics step (0.02 s of game time).
    virtual void physicsStep() {}
    /// Trigger events: another collider began, kept or stopped overlapping one of this object's.
    virtual void onEnter(Collider& other) {}
    virtual void onStay(Collider& other) {}
    virtual void onLeave(Collider& other) {}
    /// Called when the behaviour becomes (or stops being) enabled and active.
    virtual void onEnabled() {}
    virtual void onDisabled() {}

    /// Runs `step` after `seconds` of game time. Only the end of this object cancels it.
    void after(float seconds, std::function<void()> step);

    // Shortcuts to the world's services.
    Log& log() const;
    Random& random() const;
    Time& time() const;
    Input& input() const;
    Store& store() const;

    /// The hooks a behaviour class T overrides, found from the types of their member pointers.
    template <class T> static constexpr uint8_t hooksOf() {
        uint8_t h = 0;
        if (!std::is_same_v<decltype(&T::frame), void (Behaviour::*)()>) h |= kFrameHook;
        if (!std::is_same_v<decltype(&T::physicsStep), void (Behaviour::*)()>) h |= kPhysicsStepHook;
        using TriggerHook = void (Behaviour::*)(Collider&);
        if (!std::is_same_v<decltype(&T::onEnter), TriggerHook> ||
            !std::is_same_v<decltype(&T::onStay), TriggerHook> ||
            !std::is_same_v<decltype(&T::onLeave), TriggerHook>)
            h |= kTriggerHooks;
        return h;
    }
    /// Set by whoever makes the behaviour knowing its class (see hooksOf).
    void setHooks(uint8_t hooks) { hooks_ = hooks; }

  private:
    friend class GameObject;
    friend class Scene;
    uint8_t hooks_ = kAllHooks;
    bool enabled_ = true;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool dead_ = false;
};

} // namespace eng
