#pragma once
// One loaded scene: owns its objects, keeps the tag index and the per-scene systems.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class World;

/// A per-scene engine service stepped by the world (physics, navigation, animation, ...).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    /// Lower runs first.
    virtual int order() const = 0;
    /// After every behaviour's physicsStep(), once per fixed step.
    virtual void physicsStep(float dt) {}
    /// After the frame's continuations (navigation, then animation).
    virtual void lateFrame(float dt) {}
};

namespace detail {
inline int nextSystemSlot() {
    static std::atomic<int> next{0};
    return next.fetch_add(1);
}
/// A small number of its own for each system type, given on first use.
template <class T> int systemSlot() {
    static const int slot = nextSystemSlot();
    return slot;
}
} // namespace detail

class Scene {
  public:
    Scene(World& world, std::string name, int buildNumber);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    int buildNumber() const { return buildNumber_; }

    /// A new object, dormant until `wake()` (objects made while loading) or live at once (`live`).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    /// Hands a built subtree to the world: created() and onEnabled() for what is active.
    void wake(GameObject* root);
    /// Schedules destruction `delay` seconds of game time from now (0: at the end of this frame).
    void destroy(GameObject* object, float delay = 0.0f);

    /// Root objects in scene order.
    std::vector<GameObject*> roots() const;
    /// Every object in scene order (creation order, depth first when loaded).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The object at "Root/Child/Name", or the first object of that name when it has no '/'.
    GameObject* find(std::string_view path) const;

    /// The first active object with the tag, or null (inactive ones are skipped).
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object with the tag, in scene order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// How many active objects carry the tag; costs the number of tagged objects, not the scene.
    int countWithTag(std::string_view tag) const;

    /// The first active and enabled component of type T in scene order, or null.
    template <class T> T* findComponent() const {
        for (auto& o : objects_) {
            if (!o->activeInHierarchy() || o->destroyed_) continue;
            for (auto& c : o->components_) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t) continue;
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!t->enabled()) continue;
                }
                return t;
            }
        }
        return nullptr;
    }

    /// The scene's system of type T, made on first use.
    template <class T> T& system() {
        if (T* found = findSystem<T>()) return *found;
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        orderedSystems_.push_back(sys.get());
        std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                         [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
        systems_[typeid(T)] = std::move(sys);
        const size_t slot = size_t(detail::systemSlot<T>());
        if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = &ref;
        return ref;
    }
    /// The scene's system of type T, or null: a look-up in place, as behaviours ask every frame.
    template <class T> T* findSystem() const {
        const size_t slot = size_t(detail::systemSlot<T>());
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }
    const std::vector<SceneSystem*>& systems() const { return orderedSystems_; }

    // Frame steps, called by the world in its order.
    void runStarts();
    void runPhysicsSteps(float dt);
    void runFrames();
    void runLateFrame(float dt);
    void runDestructions(double now);
    /// Destroys every object (the scene is being replaced).
    void clear();

    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  private:
    friend class GameObject;
    friend class Behaviour;
    void registerBehaviour(Behaviour* b) {
        behaviours_.push_back(b);
        // Only what has a step of its own is walked each step.
        if (b->hooks() & kFrameHook) framed_.push_back(b);
        if (b->hooks() & kPhysicsStepHook) stepped_.push_back(b);
    }
    void queueStart(Behaviour* b);
    void indexTag(GameObject* o, const std::string& oldTag);
    void destroyNow(GameObject* o);
    void compact();
    void sweepBehaviours();

    World* world_;
    std::string name_;
    int buildNumber_;
    uint64_t nextSequence_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> framed_;  // behaviours_ with a frame() of their own, in order
    std::vector<Behaviour*> stepped_; // the same for physicsStep()
    std::vector<Behaviour*> pendingStart_;
    std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;
    struct PendingDestroy {
        double due;
        uint64_t order;
        Ref<GameObject> target;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    uint64_t destroyOrder_ = 0;
    std::vector<Component*> pendingRemove_;
    bool needsCompact_ = false;
    bool tagsStale_ = false; // destroyed objects are still in the tag index
    std::map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> bySlot_; // systems_ by their type's slot
    std::vector<SceneSystem*> orderedSystems_;
    std::vector<SceneSystem*> walking_;
};

} // namespace eng
