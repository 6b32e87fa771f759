#pragma once
// The world runs one scene at a time, frame by frame, in a fixed order:
//   1 input and button presses, 2 time, 3 start(), 4 physics steps (behaviours, systems),
//   5 frame(), 6 due continuations, 7 late systems (navigation, animation),
//   8 due destructions, removed components, a requested scene load.
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace eng {

class Store;
class AdsService;
class Words;

/// Builds scenes and template copies from content; the content module provides it.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    /// Fills `scene` with the objects of the scene named `name`. False with a message on failure.
    virtual bool build(Scene& scene, std::string& error) = 0;
    /// A live copy of a template at a position; null with a message on failure.
    virtual GameObject* instantiate(Scene& scene, const std::string& prefab, Vec3 position, Quat rotation,
                                    std::string& error) = 0;
};

/// Application services: quitting, web addresses, platform, screen sleep.
struct App {
    bool quitRequested = false;
    /// "Android", "IPhonePlayer", "LinuxPlayer", ...
    std::string platform = "Android";
    /// Screen sleep timeout setting (-1: never sleep).
    int sleepTimeout = 0;
    /// Opens a web address without any shell; the window sets this. Returns false when refused.
    std::function<bool(const std::string&)> openUrlHandler;
    /// The latest addresses asked for, oldest first (headless runs record them): only the last
    /// kKeptUrls, since a long run asks again and again.
    std::vector<std::string> openedUrls;
    static constexpr size_t kKeptUrls = 16;

    void quit() { quitRequested = true; }
    /// Opens http:// and https:// addresses only; anything else is refused.
    bool openUrl(const std::string& url);
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    App& app() { return app_; }
    /// What the game tells as it happens (see Events.h); the window listens.
    Events& events() { return events_; }
    /// The persistent store; the world always has one (":memory:" until one is given).
    Store& store();
    void setStore(std::unique_ptr<Store> store);
    AdsService* ads() const { return ads_; }
    void setAds(AdsService* ads) { ads_ = ads; }

    /// What the interface says, in the player's language (content/Words.h); null: labels show as
    /// they are written. The rules never read it.
    const Words* words() const { return words_.get(); }
    void setWords(std::shared_ptr<const Words> words) { words_ = std::move(words); }

    /// The content folder (animators, dialogues, ...) that components load their data from.
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
    const std::string& dataDir() const { return dataDir_; }

    /// Scene names by build number.
    void setBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    int buildNumberOf(std::string_view name) const;
    void setSceneSource(SceneSource* source) { source_ = source; }

    /// Loads a scene now (before the first frame, or from tools). False with a message on failure.
    bool loadSceneNow(const std::string& name, std::string& error);
    /// Replaces the scene at the end of this frame.
    void loadScene(int buildNumber);
    void loadScene(const std::string& name);
    /// Like loadScene(number), but the switch waits one frame more: there is no loading in the
    /// background, the current scene simply runs one more frame.
    void loadSceneAsync(int buildNumber);
    bool hasScene() const { return scene_ != nullptr; }
    Scene& scene() { return *scene_; }
    const std::string& sceneName() const;
    int sceneNumber() const;
    /// How many scene loads have completed (tests and tools).
    int scenesLoaded() const { return scenesLoaded_; }

    /// A live copy of a template; null (and an error line) when it cannot be made.
    GameObject* instantiate(const Prefab& prefab, Vec3 position, Quat rotation = {});

    /// Runs `step` after `seconds` of game time unless `owner` has been destroyed, `by` (when
    /// given) removed, or the handle cancelled by then.
    Delayed after(GameObject* owner, float seconds, std::function<void()> step, Behaviour* by = nullptr);
    size_t pendingContinuations() const { return continuations_.size(); }
    struct PendingStep {
        double due;
        const GameObject* owner; // null once the owner is gone
    };
    /// The pending continuations, soonest first, for tools to show; the queue is left as it is.
    std::vector<PendingStep> pendingSteps() const;

    /// Queues work for step 1 of the next frame (button presses, scripted input).
    void atFrameStart(std::function<void()> fn) { frameStartQueue_.push_back(std::move(fn)); }
    /// Called at the very start of every frame, before input (e.g. the advert service).
    void addFrameHook(std::function<void()> fn) { frameHooks_.push_back(std::move(fn)); }
    /// Called just before each scene is built, with its name (tools note what it starts from).
    void addSceneLoadHook(std::function<void(const std::string&)> fn) { loadHooks_.push_back(std::move(fn)); }

    /// Runs one frame of `frameSeconds` real time.
    void step(float frameSeconds);

  private:
    struct Continuation {
        double due;
        uint64_t order;
        Ref<GameObject> owner;
        Ref<Behaviour> by; // never set when not scheduled by a behaviour
        std::shared_ptr<Delayed::State> state;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Continuation& a, const Continuation& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    void runContinuations();
    void applySceneLoad();

    Time time_;
    Log log_;
    Random random_;
    Input input_;
    App app_;
    Events events_;
    std::unique_ptr<Store> store_;
    AdsService* ads_ = nullptr;
    std::shared_ptr<const Words> words_;
    std::vector<std::string> buildOrder_;
    std::string dataDir_ = "data";
    SceneSource* source_ = nullptr;
    std::unique_ptr<Scene> scene_;
    int scenesLoaded_ = 0;
    std::priority_queue<Continuation, std::vector<Continuation>, Later> continuations_;
    uint64_t continuationOrder_ = 0;
    std::vector<std::function<void()>> frameStartQueue_;
    std::vector<std::function<void()>> frameHooks_;
    std::vector<std::function<void(const std::string&)>> loadHooks_;
    struct LoadRequest {
        std::string name;
        int framesToWait = 0;
    };
    std::optional<LoadRequest> loadRequest_;
};

} // namespace eng
