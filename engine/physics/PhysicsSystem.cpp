#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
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
    if (byBody_.size() <= c.body_) byBody_.resize(c.body_ + 1);
    byBody_[c.body_] = &c;
    live_.push_back(&c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.body_ == kNoBody) return;
    // Removal ends the body's pairs silently: no leave event.
    world_.remove(c.body_);
    byBody_[c.body_].reset();
    live_.erase(std::remove(live_.begin(), live_.end(), &c), live_.end());
    c.body_ = kNoBody;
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
    for (Collider* c : live_)
        world_.setShape(c->body_, c->worldShape());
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
            if (!other || !collider(self)) return false;
        }
        return true;
    };
    tell(e.a, e.b);
    tell(e.b, e.a);
}

} // namespace eng
