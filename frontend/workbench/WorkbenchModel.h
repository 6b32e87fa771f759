#pragma once
// What the workbench knows and does, without any drawing: its own clock over the window's frames,
// the recorder that turns what was played into a scenario file, the log with the time of each
// line, and the world-space lines and labels of its overlays. Nothing here changes a game rule:
// the clock only decides how often and how far the window steps the world.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/PlayerInput.h"
#include "engine/core/World.h"

namespace fe {

/// Pause, single steps and slow motion, owned by the workbench: the game's own pause flag and
/// time scale are never touched.
class WorkbenchClock {
  public:
    bool paused = false;
    /// Slow motion, 0.1 to 1.
    float scale = 1;

    void stepFrame() { ++framesOwed_; }
    void stepPhysics() { physicsOwed_ = true; }

    /// The frame lengths to step the world with during this window frame of `windowSeconds`.
    /// `fixed`: every step is exactly `frameSeconds` long (a recording replays frame for frame),
    /// as many as real time and slow motion allow.
    std::vector<float> steps(const eng::Time& time, float windowSeconds, bool fixed,
                             float frameSeconds = 1.0f / 60.0f);

  private:
    int framesOwed_ = 0;
    bool physicsOwed_ = false;
    double owed_ = 0;
};

/// Turns what was played in the window into a scenario file that `rodaz run` replays.
class ScenarioRecorder {
  public:
    static constexpr float kFps = 60;

    /// Starts over: the scene is loaded afresh with a known seed and a fresh clock. The store as
    /// it is now and the process-wide values (`startValues` when given: those the scene began
    /// with, which are set again) become the scenario's starting values.
    bool start(eng::World& world, std::string& error, const eng::Json* startValues = nullptr);
    void stop() { recording_ = false; }
    bool recording() const { return recording_; }
    /// Where the window's player actions go while recording (null otherwise).
    std::vector<eng::PlayerAction>* actions() { return recording_ ? &actions_ : nullptr; }

    /// Call just before each world step: the actions since the last step become steps now.
    void beforeStep(eng::World& world);
    /// Call after each world step.
    void afterStep() {
        if (recording_) ++frames_;
    }
    /// Adds an expectation that `path` has, at this moment, the value it has now.
    bool expectNow(eng::World& world, const std::string& path, std::string& error);

    /// Seconds of play recorded so far.
    double seconds() const { return frames_ / double(kFps); }
    size_t stepCount() const { return steps_.size(); }
    eng::Json scenario() const;
    bool save(const std::string& file, std::string& error) const;

  private:
    double now() const { return frames_ / double(kFps); }
    bool recording_ = false;
    std::string scene_;
    uint64_t seed_ = 1;
    eng::Json store_ = eng::Json::object(), values_ = eng::Json::object();
    std::vector<eng::Json> steps_;
    std::vector<eng::PlayerAction> actions_;
    int64_t frames_ = 0;
};

/// The game's log lines with the real time each was written at.
class WorkbenchLog {
  public:
    struct Line {
        double time;
        eng::LogKind kind;
        std::string text;
    };
    /// Starts keeping every later line of the world's log (the most recent few thousand).
    void attach(eng::World& world);
    const std::deque<Line>& lines() const { return state_->lines; }
    void clear() { state_->lines.clear(); }

  private:
    struct State {
        std::deque<Line> lines;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// Which overlays are drawn over the 3D view.
struct OverlaySwitches {
    bool colliders = false;
    bool navMesh = false;
    bool agents = false;
    bool waypoints = false;
    bool frustum = false;
    bool labels = false;
    void all(bool on) { colliders = navMesh = agents = waypoints = frustum = labels = on; }
};

struct OverlayLine {
    eng::Vec3 a, b;
    eng::Color color;
    float width = 1.5f;
};
struct OverlayLabel {
    eng::Vec3 at;
    std::string text;
    eng::Color color;
};
struct OverlayScene {
    std::vector<OverlayLine> lines;
    std::vector<OverlayLabel> labels;
};

/// The overlays' lines and labels in world space, read from the scene as it stands; the selected
/// object is outlined. `aspect` is the view's width over its height (for the camera's frustum).
void gatherOverlays(eng::Scene& scene, const OverlaySwitches& on, const eng::GameObject* selected,
                    float aspect, OverlayScene& out);

} // namespace fe
