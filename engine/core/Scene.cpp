#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace eng {

Scene::Scene(World& world, std::string name, int buildNumber)
    : world_(&world), name_(std::move(name)), buildNumber_(buildNumber) {}

Scene::~Scene() {
    clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto* o = new GameObject(*this, std::move(name), nextSequence_++);
    objects_.emplace_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return o;
}

void Scene::wake(GameObject* root) {
    root->wake();
}

void Scene::destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    pendingDestroy_.push_back({world_->time().time + (delay > 0 ? delay : 0), destroyOrder_++, object});
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

GameObject* Scene::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (!o->destroyed_ && o->name_ == path) return o.get();
        return nullptr;
    }
    std::string_view head = path.substr(0, slash);
    GameObject* cur = nullptr;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_ && o->name_ == head) {
            cur = o.get();
            break;
        }
    return cur ? cur->findPath(path.substr(slash + 1)) : nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) out.push_back(o);
    return out;
}

int Scene::countWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return 0;
    int n = 0;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) ++n;
    return n;
}

void Scene::indexTag(GameObject* o, const std::string& oldTag) {
    if (!oldTag.empty()) {
        auto it = tagIndex_.find(oldTag);
        if (it != tagIndex_.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), o), v.end());
        }
    }
    if (!o->tag_.empty()) {
        auto& v = tagIndex_[o->tag_];
        auto pos = std::lower_bound(v.begin(), v.end(), o,
                                    [](GameObject* a, GameObject* b) { return a->sequence_ < b->sequence_; });
        v.insert(pos, o);
    }
}

void Scene::queueStart(Behaviour* b) {
    if (b->started_ || b->queuedForStart_) return;
    b->queuedForStart_ = true;
    pendingStart_.push_back(b);
}

void Scene::runStarts() {
    // start() may enable or create more behaviours: they are started in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        b->queuedForStart_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->start();
    }
    pendingStart_.clear();
}

void Scene::runPhysicsSteps(float dt) {
    // Index loop: behaviours added during the pass are appended and wait for their start().
    for (size_t i = 0; i < stepped_.size(); ++i) {
        Behaviour* b = stepped_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->physicsStep();
    }
    // A system made during the pass (a camera switched on by a trigger) must not move the list
    // under the loop: walk a copy, whose storage is kept from frame to frame.
    walking_ = orderedSystems_;
    for (SceneSystem* s : walking_)
        s->physicsStep(dt);
}

void Scene::runFrames() {
    for (size_t i = 0; i < framed_.size(); ++i) {
        Behaviour* b = framed_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->frame();
    }
}

void Scene::runLateFrame(float dt) {
    walking_ = orderedSystems_;
    for (SceneSystem* s : walking_)
        s->lateFrame(dt);
}

void Scene::runDestructions(double now) {
    if (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_)
            (p.due <= now ? due : later).push_back(p);
        if (!due.empty()) {
            pendingDestroy_ = std::move(later);
            std::stable_sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            for (auto& p : due)
                if (GameObject* o = p.target.get()) destroyNow(o);
        }
    }
    if (!pendingRemove_.empty()) {
        std::vector<Component*> removals;
        removals.swap(pendingRemove_);
        // The lists are swept once for all of them: removing k costs k, not k times n.
        std::vector<Behaviour*> gone;
        // What the hooks below add is appended after these and is never one of the removed.
        const size_t before[4] = {behaviours_.size(), framed_.size(), stepped_.size(), pendingStart_.size()};
        for (Component* c : removals) {
            GameObject& o = c->gameObject();
            if (o.destroyed_) continue; // goes with its object
            auto& comps = o.components_;
            for (auto it = comps.begin(); it != comps.end(); ++it) {
                if (it->get() != c) continue;
                if (c->isBehaviour()) {
                    auto* b = static_cast<Behaviour*>(c);
                    if (b->isActiveAndEnabled()) b->onDisabled();
                    gone.push_back(b);
                }
                c->destroying();
                comps.erase(it); // freed now: its handles empty at once
                ++o.makeup_;
                break;
            }
        }
        if (!gone.empty()) {
            // Freed already: found by address, never read, and only among the entries that
            // existed before (a new behaviour may have been given a freed one's address).
            std::sort(gone.begin(), gone.end());
            auto isGone = [&](Behaviour* b) { return std::binary_search(gone.begin(), gone.end(), b); };
            int n = 0;
            for (auto* list : {&behaviours_, &framed_, &stepped_, &pendingStart_}) {
                const auto end = list->begin() + std::ptrdiff_t(std::min(before[n++], list->size()));
                list->erase(std::remove_if(list->begin(), end, isGone), end);
            }
        }
    }
    if (needsCompact_) compact();
}

void Scene::destroyNow(GameObject* root) {
    if (root->destroyed_) return;
    // Children go with their parent; every component hears of it before any handle empties.
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        subtree.insert(subtree.end(), subtree[i]->children_.begin(), subtree[i]->children_.end());
    for (GameObject* o : subtree) {
        if (o->live_ && o->activeInHierarchy_) o->enableComponents(false);
        o->activeInHierarchy_ = false;
        o->destroyed_ = true;
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->isBehaviour()) static_cast<Behaviour*>(c.get())->dead_ = true;
            c->destroying();
        }
        if (!o->tag_.empty()) {
            // Left in the index until compact() sweeps it once for every object gone.
            o->tag_.clear();
            tagsStale_ = true;
        }
    }
    if (root->parent_) {
        auto& sib = root->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
        root->parent_ = nullptr;
    }
    needsCompact_ = true;
}

void Scene::sweepBehaviours() {
    auto dead = [](Behaviour* b) { return b->dead_; };
    for (auto* list : {&behaviours_, &framed_, &stepped_, &pendingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
}

void Scene::compact() {
    needsCompact_ = false;
    sweepBehaviours();
    if (tagsStale_) {
        tagsStale_ = false;
        for (auto& [tag, list] : tagIndex_)
            std::erase_if(list, [](GameObject* o) { return o->destroyed_; });
    }
    // A removal queued for a component of an object that goes now is dropped with it.
    std::erase_if(pendingRemove_, [](Component* c) { return c->gameObject().destroyed_; });
    // Removed components were erased already; destroyed objects go now, and their handles empty.
    std::vector<std::unique_ptr<GameObject>> dead;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return !o->destroyed_; });
    for (auto it = keep; it != objects_.end(); ++it)
        dead.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    dead.clear();
}

void Scene::clear() {
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) destroyNow(o.get());
    pendingDestroy_.clear();
    pendingRemove_.clear();
    compact();
    bySlot_.clear();
    systems_.clear();
    orderedSystems_.clear();
}

} // namespace eng
