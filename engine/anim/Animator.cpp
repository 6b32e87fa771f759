#include "engine/anim/Animator.h"

#include "engine/core/ContentName.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Machines are shared by every character of a kind; each file is read once per run.
std::shared_ptr<const AnimatorController> machineFor(const std::string& path, std::string& error) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto m = AnimatorController::load(path, &error);
    // Only successes are kept, so a file that failed is tried again, and reports its error again,
    // at the next request.
    if (m) cache[path] = m;
    return m;
}
// stateName returns a reference, so the answer without a machine needs a string that outlives the
// call.
const std::string kNoState;
} // namespace

void Animator::created() {
    // A second call keeps the machine already running, and an empty name is a valid choice of no
    // machine.
    if (machine_ || controller.empty()) return;
    std::string error;
    if (!isSafeContentName(controller)) {
        log().error("Animator on '" + gameObject().path() + "': controller '" + controller +
                    "' is not a plain name");
        return;
    }
    machine_ = machineFor(world().dataDir() + "/animators/" + controller + ".json", error);
    if (!machine_) {
        log().error(error);
        return;
    }
    runtime_.emplace(machine_);
}

// Makes the same checks as creation but returns the problem as text and starts nothing.
std::string Animator::dataProblem(const std::string& dataDir) const {
    if (controller.empty()) return {};
    if (!isSafeContentName(controller))
        return "Animator.controller: '" + controller + "' is not a plain name";
    std::string error;
    if (!machineFor(dataDir + "/animators/" + controller + ".json", error))
        return "Animator.controller: " + error;
    return {};
}

void Animator::onEnabled() {
    scene().system<AnimationSystem>().add(*this);
}
void Animator::onDisabled() {
    scene().system<AnimationSystem>().remove(*this);
}

void Animator::setBool(std::string_view name, bool value) {
    if (!runtime_ || !runtime_->controller()) return;
    // Behaviours set the same few names every frame, from the same constants: the place found
    // for a name is kept, and taken again after one comparison of the name itself.
    const std::vector<std::string>& names = runtime_->controller()->parameters();
    for (const ParameterPlace& p : places_)
        if (p.name == name.data() && p.size == name.size() && size_t(p.index) < names.size() &&
            names[size_t(p.index)] == name) {
            runtime_->setBoolIndex(p.index, value);
            return;
        }
    const int index = runtime_->controller()->parameterIndex(name);
    if (index < 0) return;
    places_[nextPlace_] = {name.data(), uint32_t(name.size()), index};
    nextPlace_ = uint8_t((nextPlace_ + 1) % places_.size());
    runtime_->setBoolIndex(index, value);
}
bool Animator::getBool(std::string_view name) const {
    return runtime_ && runtime_->getBool(name);
}
bool Animator::isState(std::string_view name) const {
    return runtime_ && runtime_->isState(name);
}
const std::string& Animator::stateName() const {
    return runtime_ ? runtime_->stateName() : kNoState;
}
float Animator::normalizedTime() const {
    return runtime_ ? runtime_->normalizedTime() : 0.0f;
}

void Animator::advance(float dt) {
    if (!runtime_) return;
    // Handed over every frame, so a changed speed field takes effect at the next advance.
    runtime_->setSpeed(speed);
    runtime_->advance(dt);
}

void AnimationSystem::add(Animator& a) {
    // Remembers its own index, which lets removal find the entry without a search.
    a.listed_ = int(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    // Emptied in place: removing k animators costs k, not k times the scene's.
    if (a.listed_ >= 0 && a.listed_ < int(animators_.size()) && animators_[size_t(a.listed_)] == &a) {
        // The slot stays, so the other animators' indices remain right and a walk in progress is
        // not disturbed.
        animators_[size_t(a.listed_)].reset();
        holes_ = true;
    }
    a.listed_ = -1;
}

void AnimationSystem::lateFrame(float dt) {
    // Goes by index and rereads the size, so the walk stays valid if the list grows meanwhile.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i].get(); a && a->isActiveAndEnabled()) a->advance(dt);
    if (!holes_) return;
    holes_ = false;
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    // Sweeping shifts the entries, so places are renumbered: with slot 1 empty, the animator at 2
    // moves to 1. With a stale index, its later removal would miss it.
    for (size_t i = 0; i < animators_.size(); ++i)
        animators_[i]->listed_ = int(i);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller).field("speed", &Animator::speed);
    t.prop("state", [](const Animator& a) { return Json(a.stateName()); });
    t.prop("parameters", [](const Animator& a) {
        Json j = Json::object();
        if (a.machine_)
            for (auto& p : a.machine_->parameters())
                j[p] = a.getBool(p);
        return j;
    });
}

} // namespace eng
