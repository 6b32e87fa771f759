/*
 * Keeps one collision body for each registered collider and turns the world's pair events into
 * behaviour callbacks. Events carry only body ids, so byBody_ leads from an id back to its
 * collider, while live_ is the dense list that physicsStep walks. A step runs the motors, copies
 * shapes and changed layers into the world, steps it, then dispatches the events. Tags become
 * layer numbers through layers_, which both sides of a listening test share.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

namespace eng {

Collider* PhysicsSystem::collider(BodyId id) const {
    return id < byBody_.size() ? byBody_[id].get() : nullptr;
}

void PhysicsSystem::add(Collider& c) {
    if (c.body_ != kNoBody) return;
    BodyDef def;
    def.shape = c.worldShape();
    def.isTrigger = c.isTrigger;
    c.body_ = world_.add(def);
    // Ids are never reused, so this table grows with the highest id handed out and removed bodies
    // leave empty slots. Slot 0 stays empty because kNoBody is no body's id.
    if (byBody_.size() <= c.body_) byBody_.resize(c.body_ + 1);
    byBody_[c.body_] = &c;
    c.live_ = uint32_t(live_.size());
    live_.push_back(&c);
    refreshLayers(c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.body_ == kNoBody) return;
    // Removal ends the body's pairs silently: no leave event.
    world_.remove(c.body_);
    byBody_[c.body_].reset();
    // The list's order means nothing: the last takes the removed one's place.
    Collider* last = live_.back();
    // Removing A from [A, B, C] gives [C, B], with C's stored place set to 0. When c is itself the
    // last, both writes change nothing and pop_back drops it.
    live_[c.live_] = last;
    last->live_ = c.live_;
    live_.pop_back();
    c.body_ = kNoBody;
}

uint8_t PhysicsSystem::layerOf(const std::string& tag) {
    auto it = layers_.find(tag);
    if (it != layers_.end()) return it->second;
    // The size is read before the insert: the first tag gets 0, the 64th gets 63, and so does the
    // 65th. Staying below 64 keeps the shift in refreshLayers valid.
    const uint8_t layer = uint8_t(std::min<size_t>(layers_.size(), 63));
    layers_.emplace(tag, layer);
    return layer;
}

void PhysicsSystem::refreshLayers(Collider& c) {
    GameObject& o = c.gameObject();
    c.makeup_ = o.makeup();
    uint64_t listens = 0;
    for (auto& comp : o.components()) {
        if (!comp->isBehaviour() || !(static_cast<Behaviour*>(comp.get())->hooks() & kTriggerHooks)) continue;
        const TypeInfo* info = comp->typeInfo();
        // One behaviour without tags wants every layer, so the others can add nothing. An object
        // without trigger hooks keeps 0 and listens to no layer.
        if (!info || info->triggerTags.empty()) {
            listens = ~uint64_t(0);
            break;
        }
        for (const std::string& tag : info->triggerTags)
            listens |= uint64_t(1) << layerOf(tag);
    }
    world_.setLayers(c.body_, layerOf(o.tag()), listens);
}

void PhysicsSystem::addMotor(CharacterMotor& m) {
    motors_.push_back(&m);
}

void PhysicsSystem::removeMotor(CharacterMotor& m) {
    motors_.erase(std::remove_if(motors_.begin(), motors_.end(),
                                 [&](const Ref<CharacterMotor>& r) { return !r || r.get() == &m; }),
                  motors_.end());
}

void PhysicsSystem::physicsStep(float dt) {
    for (size_t i = 0; i < motors_.size(); ++i)
        if (CharacterMotor* m = motors_[i].get(); m && m->isActiveAndEnabled()) m->move(dt);
    // This follows the motors so that an object moved by one is tested at its new place in the
    // same step.
    for (Collider* c : live_) {
        if (c->makeup_ != c->gameObject().makeup()) refreshLayers(*c);
        world_.setShape(c->body_, c->worldShape());
    }
    world_.step(events_);
    // Handlers may disable or destroy colliders: look each side up again for every event.
    for (size_t i = 0; i < events_.size(); ++i)
        dispatch(events_[i]);
}

void PhysicsSystem::dispatch(const PairEvent& e) {
    auto tell = [&](BodyId self, BodyId otherId) {
        Collider* mine = collider(self);
        Collider* other = collider(otherId);
        if (!mine || !other || !world_.isEnabled(self) || !world_.isEnabled(otherId)) return false;
        GameObject& o = mine->gameObject();
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (!comp->isBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(comp);
            // A behaviour that has not started misses the event. If that was Enter, the first it
            // hears of a lasting overlap is Stay.
            if (!b->isActiveAndEnabled() || !b->started()) continue;
            switch (e.kind) {
            case PairEvent::Kind::Enter:
                b->onEnter(*other);
                break;
            case PairEvent::Kind::Stay:
                b->onStay(*other);
                break;
            case PairEvent::Kind::Leave:
                b->onLeave(*other);
                break;
            }
            // The other side may have gone meanwhile.
            other = collider(otherId);
            // The own collider is checked too, because o was reached through it and the loop reads
            // o again.
            if (!other || !collider(self)) return false;
        }
        return true;
    };
    tell(e.a, e.b);
    tell(e.b, e.a);
}

} // namespace eng
