#pragma once
// What every enemy behaviour does the same way: the heroine it fights, its animation requests,
// the timed clears, the coin drop and the removal of its own parts. Every step tolerates a
// part that is missing or already gone.
#include <array>
#include <initializer_list>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"

namespace game {

class PlayerAttributes;
class PlayerMovement;

/// The heroine as an enemy sees her: her object, her vitals and her guard.
class HeroineLink {
  public:
    /// Takes her vitals and controller from her object (once, when the enemy starts); `self` is
    /// the enemy, told as the one who struck when a blow lands.
    void lookUp(eng::GameObject* heroine, eng::GameObject& self);
    /// Her object, or null once it is gone.
    eng::GameObject* object() const { return object_.get(); }
    bool isBlocking() const;
    void TakeDamageFromSoldier() const;
    void TakeDamageFromBoss() const;
    /// Tells that a blow met her raised guard (it takes nothing).
    void metGuard() const;

  private:
    eng::Ref<eng::GameObject> object_;
    eng::Ref<PlayerAttributes> attributes_;
    eng::Ref<PlayerMovement> movement_;
    eng::Ref<eng::GameObject> self_;
};

/// Base of every enemy behaviour: its animation requests. Each clear lowers its parameter when
/// its wait ends, whatever was requested since.
class EnemyBehaviour : public eng::Behaviour {
  public:
    void set(const eng::Ref<eng::Animator>& anim, const char* parameter, bool value);
    /// Lowers `parameter` after `seconds` of game time.
    void clearAfter(const eng::Ref<eng::Animator>& anim, const char* parameter, float seconds);
    /// An attack request: raises `parameter` now and lowers it after `seconds`.
    void request(const eng::Ref<eng::Animator>& anim, const char* parameter, float seconds);
};

namespace kit {

/// The other collider belongs to the heroine (exact tag).
bool isPlayer(const eng::Collider& other);
bool isWaypoint(const eng::Collider& other);

void set(const eng::Ref<eng::Animator>& anim, const char* parameter, bool value);
bool inState(const eng::Ref<eng::Animator>& anim, const char* state);
bool inAnyState(const eng::Ref<eng::Animator>& anim, std::initializer_list<const char*> states);

/// A parameter's or a state's name, as a behaviour lists the ones it uses every frame.
struct AnimName {
    const char* name;
    bool state;
};

/// The places of a behaviour's animation names in its animator's machine, found once for that
/// machine instead of by name on every call; found again whenever the machine changes.
template <size_t N> class AnimPlaces {
  public:
    AnimPlaces() { places_.fill(-1); }
    /// The animator, its places brought up to date for `names`; null when it is gone.
    eng::Animator* get(const eng::Ref<eng::Animator>& anim, const std::array<AnimName, N>& names) {
        eng::Animator* a = anim.get();
        if (a && a->machine() != machine_) {
            machine_ = a->machine();
            for (size_t k = 0; k < N; ++k)
                places_[k] = !machine_        ? -1
                             : names[k].state ? machine_->stateIndex(names[k].name)
                                              : machine_->parameterIndex(names[k].name);
        }
        return a;
    }
    /// The place of name `k` in the machine last given to get(), or -1.
    int operator[](size_t k) const { return places_[k]; }

  private:
    const eng::AnimatorController* machine_ = nullptr;
    std::array<int, N> places_;
};

/// Turns `self` about Y towards `target`; nothing when the target is gone.
void face(eng::GameObject& self, eng::GameObject* target);

// Navigation calls on an agent that may have been removed or may be null.
void destination(const eng::Ref<eng::NavAgent>& nav, eng::GameObject* target);
void stop(const eng::Ref<eng::NavAgent>& nav);
void resume(const eng::Ref<eng::NavAgent>& nav);
void speed(const eng::Ref<eng::NavAgent>& nav, float s);
void enable(const eng::Ref<eng::NavAgent>& nav, bool on);

/// The object at `index` of a designer's list, or null when the slot is out of range or empty.
eng::GameObject* slot(const std::vector<eng::Ref<eng::GameObject>>& list, int index);

/// A copy of `prefab` at `where` now, no rotation; nothing when no template is set.
void createAt(eng::Behaviour& self, const eng::Prefab& prefab, eng::Vec3 where);

/// Removes the agent from the object and forgets it, so that no later step steers it.
void removeAgent(eng::Behaviour& self, eng::Ref<eng::NavAgent>& nav);
/// Removes the object's sphere trigger volume (its reach).
void removeReach(eng::Behaviour& self);
/// Destroys the enemy's own object after `seconds` of game time.
void destroySelf(eng::Behaviour& self, float seconds);

} // namespace kit
} // namespace game
