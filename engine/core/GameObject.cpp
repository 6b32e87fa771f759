#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name, uint64_t sequence)
    : scene_(&scene), name_(std::move(name)), sequence_(sequence) {}

GameObject::~GameObject() = default;

World& GameObject::world() const {
    return scene_->world();
}

void GameObject::setTag(const std::string& tag) {
    // Also covers a caller passing this object's own tag(): the move below would otherwise empty
    // the argument.
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = tag;
    ++makeup_;
    scene_->indexTag(this, old);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    updateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::updateHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Children depend on this object only through this value, so no change here ends the walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (live_) {
        if (now && !awoken_) {
            // Set before the calls, so that a created() which turns the object off and on does not
            // begin a second round.
            awoken_ = true;
            for (size_t i = 0; i < components_.size(); ++i)
                components_[i]->created();
        }
        // Runs after the whole created() loop, so onEnabled() can count on the sibling components
        // having been created.
        enableComponents(now);
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->updateHierarchy(now);
}

void GameObject::enableComponents(bool on) {
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(components_[i].get());
        if (!b->enabled_ || b->dead_) continue;
        if (on) {
            b->onEnabled();
            scene_->queueStart(b);
        } else {
            b->onDisabled();
        }
    }
}

void GameObject::wake() {
    // Flags computed while building carry no callbacks: recompute them from scratch, with callbacks.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->live_ = true;
        // Otherwise an object already flagged active would look unchanged to updateHierarchy and
        // get no callbacks.
        g->activeInHierarchy_ = false;
        stack.insert(stack.end(), g->children_.begin(), g->children_.end());
    }
    updateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

GameObject* GameObject::findPath(std::string_view path) {
    GameObject* cur = this;
    // Takes one name per turn: "Door/Hinge" looks up Door, then Hinge. A trailing slash leaves an
    // empty rest, so "Door/" gives Door.
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        cur = cur->findChild(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // Read before the links change, since both are computed through parent_. Scale is not
    // compensated: localScale_ stays as it is.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    updateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // With an unrotated parent at (10,0,0) and scale 2, local (1,0,0) gives (12,0,0); setPosition
    // undoes the same steps in reverse.
    return parent_->position() + parent_->rotation().rotate(localPosition_.scaled(parent_->localScale_));
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    Vec3 rel = parent_->rotation().inverse().rotate(world - parent_->position());
    Vec3 s = parent_->localScale_;
    // A zero scale cannot be divided out, so the offset on that axis becomes 0.
    localPosition_ = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

void GameObject::setRotation(Quat world) {
    localRotation_ = parent_ ? parent_->rotation().inverse() * world : world;
}

void GameObject::lookAt(Vec3 target) {
    Vec3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (d.lengthSq() < 1e-12f) return;
    setRotation(Quat::lookRotation(d));
}

void GameObject::faceTowards(Vec3 target) {
    Vec3 d = target - position();
    d.y = 0;
    if (d.lengthSq() < 1e-12f) return;
    setRotation(Quat::lookRotation(d));
}

Component* GameObject::getComponent(std::type_index type) const {
    for (auto& c : components_) {
        const Component& component = *c;
        if (std::type_index(typeid(component)) == type) return c.get();
    }
    return nullptr;
}

Component* GameObject::getComponentByName(std::string_view typeName) const {
    for (auto& c : components_) {
        const TypeInfo* t = c->typeInfo();
        if (t && t->name == typeName) return c.get();
    }
    return nullptr;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Must come first: created(), onEnabled() and the scene may ask the component for its object.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    ++makeup_;
    if (raw->isBehaviour()) scene_->registerBehaviour(static_cast<Behaviour*>(raw));
    if (live_ && activeInHierarchy_) {
        raw->created();
        if (raw->isBehaviour()) {
            auto* b = static_cast<Behaviour*>(raw);
            if (b->enabled_) {
                b->onEnabled();
                scene_->queueStart(b);
            }
        }
    }
    return raw;
}

void GameObject::removeComponent(Component* c) {
    for (auto& own : components_)
        if (own.get() == c) {
            // Asked twice in one frame, it is still removed once.
            if (c->removeQueued_) return;
            c->removeQueued_ = true;
            // The component stays attached and alive until the scene works through this list, so
            // it may remove itself from its own hook.
            scene_->pendingRemove_.push_back(c);
            return;
        }
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// ---- Component / Behaviour -----------------------------------------------------------------

Scene& Component::scene() const {
    return owner_->scene();
}
World& Component::world() const {
    return owner_->world();
}

const TypeInfo* Component::typeInfo() const {
    return TypeRegistry::instance().find(std::type_index(typeid(*this)));
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& o = gameObject();
    // The flag above is kept even so; enableComponents reads it when the object next becomes
    // active.
    if (!o.live_ || !o.activeInHierarchy_ || dead_) return;
    if (on) {
        onEnabled();
        o.scene_->queueStart(this);
    } else {
        onDisabled();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !dead_ && gameObject().activeInHierarchy();
}

Delayed Behaviour::after(float seconds, std::function<void()> step) {
    return world().after(&gameObject(), seconds, std::move(step), this);
}

Log& Behaviour::log() const {
    return world().log();
}
Random& Behaviour::random() const {
    return world().random();
}
Time& Behaviour::time() const {
    return world().time();
}
Input& Behaviour::input() const {
    return world().input();
}
Store& Behaviour::store() const {
    return world().store();
}

} // namespace eng
