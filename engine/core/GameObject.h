#pragma once
// Scene objects: name, tag, active flag, parent and ordered children, transform, components.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Scene;

class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    /// Exact, case-sensitive tag ("Player" is not "player"). Empty when untagged.
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// Own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's are set.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// The first child with that name, or null.
    GameObject* findChild(std::string_view name) const;
    /// The descendant at "Child/Grandchild/..." below this object (this one for ""), or null.
    GameObject* findPath(std::string_view path);
    /// Moves this object under `parent` (null: to the root), keeping its world position.
    void setParent(GameObject* parent, bool keepWorldPosition = true);

    // Transform. Local values are relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat r) { localRotation_ = r; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 forward() const { return rotation().forward(); }
    /// Turns the object so that its forward axis points at `target`, world up kept upward.
    void lookAt(Vec3 target);
    /// Turns the object about Y only, to face `target` on the ground plane.
    void faceTowards(Vec3 target);

    // Components.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first component in this object or its descendants (depth first), active or not.
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::type_index type) const;
    /// The component whose registered type name is `typeName`, or null.
    Component* getComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto* c = new T(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>) c->setHooks(Behaviour::hooksOf<T>());
        attach(std::unique_ptr<Component>(c));
        return c;
    }
    /// Takes ownership of a component made elsewhere (the loader).
    Component* attach(std::unique_ptr<Component> c);
    /// Removes a component at the end of this frame.
    void removeComponent(Component* c);

    Scene& scene() const { return *scene_; }
    World& world() const;
    /// "Parent/Child/Name" from the root.
    std::string path() const;
    /// Set once destruction has been scheduled and its time has come (refs empty right after).
    bool isDestroyed() const { return destroyed_; }
    uint64_t sequence() const { return sequence_; }
    /// Changes whenever a component is added or removed or the tag changes.
    uint32_t makeup() const { return makeup_; }

  private:
    friend class Scene;
    friend class Behaviour;
    explicit GameObject(Scene& scene, std::string name, uint64_t sequence);
    void updateHierarchy(bool parentActive);
    void wake(); // first activation after building: created() and onEnabled()
    void enableComponents(bool on);

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;   // built and handed to the world
    bool awoken_ = false; // created() has run
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    uint64_t sequence_;
    uint32_t makeup_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace eng
