#include "game/enemies/EnemyKit.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/PlayerMovement.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Tags.h"

namespace game {

void HeroineLink::lookUp(eng::GameObject* heroine, eng::GameObject& self) {
    object_ = heroine;
    self_ = &self;
    attributes_ = heroine ? heroine->getComponent<PlayerAttributes>() : nullptr;
    movement_ = heroine ? heroine->getComponent<PlayerMovement>() : nullptr;
}

bool HeroineLink::isBlocking() const {
    return movement_ && movement_->IsBlocking;
}
// A blow on a heroine who is gone (or a stand-in without vitals) lands nowhere.
void HeroineLink::TakeDamageFromSoldier() const {
    if (PlayerAttributes* p = attributes_.get()) p->TakeDamageFromSoldier(self_.get());
}
void HeroineLink::TakeDamageFromBoss() const {
    if (PlayerAttributes* p = attributes_.get()) p->TakeDamageFromBoss(self_.get());
}
void HeroineLink::metGuard() const {
    if (eng::GameObject* her = object_.get()) her->world().events().raise(events::BlowBlocked{her});
}

// The kit:: prefix is needed: a plain set() would find this member and call itself without end.
void EnemyBehaviour::set(const eng::Ref<eng::Animator>& anim, const char* parameter, bool value) {
    kit::set(anim, parameter, value);
}

// The lambda copies the reference and the pointer, not the text, so `parameter` must outlive the
// wait, as a literal or a constant does.
void EnemyBehaviour::clearAfter(const eng::Ref<eng::Animator>& anim, const char* parameter, float seconds) {
    after(seconds, [anim, parameter] { kit::set(anim, parameter, false); });
}

// Requests may overlap: with a 1 second wait, requests at 0 and 0.5 seconds lower the parameter at
// 1 and again at 1.5.
void EnemyBehaviour::request(const eng::Ref<eng::Animator>& anim, const char* parameter, float seconds) {
    set(anim, parameter, true);
    clearAfter(anim, parameter, seconds);
}

namespace kit {

bool isPlayer(const eng::Collider& other) {
    return other.gameObject().compareTag(tags::Player);
}
bool isWaypoint(const eng::Collider& other) {
    return other.gameObject().compareTag(tags::Navigation);
}

void set(const eng::Ref<eng::Animator>& anim, const char* parameter, bool value) {
    if (eng::Animator* a = anim.get()) a->setBool(parameter, value);
}
// Without an animator the answer is false for every state.
bool inState(const eng::Ref<eng::Animator>& anim, const char* state) {
    eng::Animator* a = anim.get();
    return a && a->isState(state);
}
bool inAnyState(const eng::Ref<eng::Animator>& anim, std::initializer_list<const char*> states) {
    for (const char* s : states)
        if (inState(anim, s)) return true;
    return false;
}

void face(eng::GameObject& self, eng::GameObject* target) {
    if (target) self.faceTowards(target->position());
}

void destination(const eng::Ref<eng::NavAgent>& nav, eng::GameObject* target) {
    if (eng::NavAgent* a = nav.get(); a && target) a->setDestination(target->position());
}
void stop(const eng::Ref<eng::NavAgent>& nav) {
    if (eng::NavAgent* a = nav.get()) a->stop();
}
void resume(const eng::Ref<eng::NavAgent>& nav) {
    if (eng::NavAgent* a = nav.get()) a->resume();
}
void speed(const eng::Ref<eng::NavAgent>& nav, float s) {
    if (eng::NavAgent* a = nav.get()) a->setSpeed(s);
}
void enable(const eng::Ref<eng::NavAgent>& nav, bool on) {
    if (eng::NavAgent* a = nav.get(); a && a->enabled() != on) a->setEnabled(on);
}

// The range is tested before the cast, which would turn -1 into a huge index. A list of three
// accepts 0 to 2.
eng::GameObject* slot(const std::vector<eng::Ref<eng::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void createAt(eng::Behaviour& self, const eng::Prefab& prefab, eng::Vec3 where) {
    if (prefab.empty()) return;
    self.world().instantiate(prefab, where, eng::Quat{});
}

// Takes the caller's reference itself so that it can be nulled, even when the agent was already
// gone.
void removeAgent(eng::Behaviour& self, eng::Ref<eng::NavAgent>& nav) {
    if (eng::NavAgent* a = nav.get()) {
        a->setEnabled(false);
        self.gameObject().removeComponent(a);
    }
    nav = nullptr;
}

void removeReach(eng::Behaviour& self) {
    if (auto* reach = self.gameObject().getComponent<eng::SphereCollider>()) {
        reach->setEnabled(false);
        self.gameObject().removeComponent(reach);
    }
}

// Each call schedules its own removal, so a caller that runs every frame needs a flag of its own.
void destroySelf(eng::Behaviour& self, float seconds) {
    self.scene().destroy(&self.gameObject(), seconds);
}

} // namespace kit
} // namespace game
