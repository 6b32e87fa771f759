#include "engine/core/World.h"

#include <algorithm>

#include "engine/services/Store.h"

namespace eng {

bool App::openUrl(const std::string& url) {
    // Only web addresses; never handed to a shell.
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://"))) return false;
    if (url.find_first_of(" \t\r\n\"'`;|&$<>\\") != std::string::npos) return false;
    if (openedUrls.size() >= kKeptUrls) openedUrls.erase(openedUrls.begin());
    openedUrls.push_back(url);
    return openUrlHandler ? openUrlHandler(url) : true;
}

// Defined here because the header only forward-declares Store, and unique_ptr needs the full type
// to destroy it.
World::World() = default;

World::~World() {
    // Objects go before the services they may still use while being destroyed.
    scene_.reset();
}

Store& World::store() {
    if (!store_) {
        std::string error;
        store_ = Store::open(":memory:", &error);
    }
    return *store_;
}

// Destroys the previous store, so references obtained from store() before this call become
// invalid.
void World::setStore(std::unique_ptr<Store> store) {
    store_ = std::move(store);
}

int World::buildNumberOf(std::string_view name) const {
    for (size_t i = 0; i < buildOrder_.size(); ++i)
        if (buildOrder_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::sceneName() const {
    // Gives the returned reference something lasting to refer to when there is no scene.
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

int World::sceneNumber() const {
    return scene_ ? scene_->buildNumber() : -1;
}

bool World::loadSceneNow(const std::string& name, std::string& error) {
    if (!source_) {
        error = "no scene source";
        return false;
    }
    for (auto& hook : loadHooks_)
        hook(name);
    // Continuations of the old scene's objects would never run; drop them with it.
    while (!continuations_.empty()) {
        continuations_.top().state->finished = true;
        continuations_.pop();
    }
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, name, buildNumberOf(name));
    events_.raise(SceneLoaded{name});
    if (!source_->build(*scene_, error)) {
        scene_ = std::make_unique<Scene>(*this, name, buildNumberOf(name));
        return false;
    }
    ++scenesLoaded_;
    return true;
}

void World::loadScene(int buildNumber) {
    if (buildNumber < 0 || buildNumber >= static_cast<int>(buildOrder_.size())) {
        log_.error("Scene number " + std::to_string(buildNumber) + " is not in the build order");
        return;
    }
    // There is a single slot, so the last valid request in a frame wins.
    loadRequest_ = LoadRequest{buildOrder_[buildNumber], 0};
}

void World::loadScene(const std::string& name) {
    if (buildNumberOf(name) < 0) {
        log_.error("Scene '" + name + "' is not in the build order");
        return;
    }
    loadRequest_ = LoadRequest{name, 0};
}

void World::loadSceneAsync(int buildNumber) {
    loadScene(buildNumber);
    // Requested in frame 10, the count drops from 1 to 0 at the end of frame 10 and the scene is
    // replaced at the end of frame 11.
    if (loadRequest_) loadRequest_->framesToWait = 1;
}

GameObject* World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation) {
    if (!scene_ || !source_ || prefab.empty()) {
        log_.error("Cannot copy an empty template");
        return nullptr;
    }
    std::string error;
    GameObject* o = source_->instantiate(*scene_, prefab.name, position, rotation, error);
    if (!o) log_.error(error);
    return o;
}

Delayed World::after(GameObject* owner, float seconds, std::function<void()> step, Behaviour* by) {
    Delayed handle;
    handle.state_ = std::make_shared<Delayed::State>();
    continuations_.push({time_.time + std::max(0.0f, seconds), continuationOrder_++, owner, by, handle.state_,
                         std::move(step)});
    return handle;
}

void World::runContinuations() {
    // Only what was scheduled before this pass began: a zero wait resumes next frame.
    const uint64_t limit = continuationOrder_;
    std::vector<Continuation> deferred;
    while (!continuations_.empty() && continuations_.top().due <= time_.time) {
        Continuation c = continuations_.top();
        continuations_.pop();
        if (c.order >= limit) {
            deferred.push_back(std::move(c));
            continue;
        }
        c.state->finished = true;
        if (c.state->cancelled) continue;
        GameObject* owner = c.owner.get();
        if (!owner || owner->isDestroyed()) continue;
        // A step of a removed behaviour would run on freed memory: it ends with its behaviour.
        if (c.by.destroyed()) continue;
        c.fn();
    }
    for (auto& c : deferred)
        continuations_.push(std::move(c));
}

void World::applySceneLoad() {
    if (!loadRequest_) return;
    if (loadRequest_->framesToWait > 0) {
        --loadRequest_->framesToWait;
        return;
    }
    std::string name = loadRequest_->name;
    // Cleared before loading, so a request made while the new scene is being built is kept for a
    // later frame.
    loadRequest_.reset();
    std::string error;
    if (!loadSceneNow(name, error)) log_.error("Cannot load scene '" + name + "': " + error);
}

void World::step(float frameSeconds) {
    for (auto& hook : frameHooks_)
        hook();

    // 1. Input and button presses.
    std::vector<std::function<void()>> queued;
    // Swapping first means that work queued by these callbacks waits for the next frame and does
    // not disturb this loop.
    queued.swap(frameStartQueue_);
    for (auto& fn : queued)
        fn();

    // 2. Time.
    float real = std::max(0.0f, frameSeconds);
    time_.unscaledDeltaTime = real;
    time_.realtime += real;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a 0.3 second
    // frame advances game time by 0.05. realtime still gets the full 0.3.
    time_.deltaTime = std::min(real, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    if (!scene_) {
        input_.endFrame();
        return;
    }
    Scene& scene = *scene_;

    // 3. start() for what became enabled and active.
    scene.runStarts();

    // 4. Fixed physics steps.
    time_.fixedAccumulator += time_.deltaTime;
    const float fixed = time_.fixedDeltaTime;
    float frameDelta = time_.deltaTime;
    // A small epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (time_.timeScale > 0 && time_.fixedAccumulator + 1e-7 >= fixed) {
        // The remainder carries over: with a fixed step of 0.02, a 0.05 frame runs two steps and
        // leaves 0.01 for the next frame.
        time_.fixedAccumulator -= fixed;
        // Code run inside a physics step sees the fixed step as deltaTime; the frame's own value
        // is restored after the loop.
        time_.deltaTime = fixed;
        scene.runPhysicsSteps(fixed);
    }
    time_.deltaTime = frameDelta;

    // 5. Frame steps.
    scene.runFrames();

    // 6. Continuations whose time has come.
    runContinuations();

    // 7. Navigation and animation.
    scene.runLateFrame(time_.deltaTime);

    // 8. Destructions, removed components, scene load.
    scene.runDestructions(time_.time);
    // Last use of the scene must be above this line, since the call may destroy the object that
    // `scene` refers to.
    applySceneLoad();
    input_.endFrame();
}

std::vector<World::PendingStep> World::pendingSteps() const {
    // The queue's container is protected; read it in place rather than copy every step.
    struct Peek : decltype(continuations_) {
        static const std::vector<Continuation>& of(const decltype(continuations_)& q) { return q.*&Peek::c; }
    };
    std::vector<PendingStep> out;
    for (const Continuation& c : Peek::of(continuations_))
        out.push_back({c.due, c.owner.get()});
    // The container is in heap order, with only its first element sure to be the soonest, so the
    // copy needs sorting.
    std::sort(out.begin(), out.end(),
              [](const PendingStep& a, const PendingStep& b) { return a.due < b.due; });
    return out;
}

} // namespace eng
