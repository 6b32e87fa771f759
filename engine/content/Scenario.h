#pragma once
// Headless, deterministic runs described by a scenario file:
//   { "scene": "Lvl1", "seed": 7, "fps": 60, "end": 12.0,
//     "store": { "Coin": 100 }, "values": { "LevelChecking.level": 3 },
//     "steps": [ { "at": 0.5, "stick": [0, 1] },
//                { "at": 1.0, "press": "Canvas/AttackButton" },
//                { "at": 1.0, "call": "PlayerMovement.NormalAttack", "on": "Rodaz" },
//                { "at": 1.2, "hold": "Canvas/BlockButton" }, { "at": 1.8, "letGo": "Canvas/BlockButton" },
//                { "at": 1.9, "tapDialogue": "Talk", "began": 1.85 },
//                { "at": 2.0, "expect": "Rodaz/PlayerMovement.IsBlocking", "is": false } ] }
// Times are seconds of real time since the start (frames x frame time), so a paused game still
// moves through the timeline. Steps run in order, between frames, once their time has come.
//
// An "expect" path is "Object/Path.field" (or "Object/Path/Component.field"), "log" or
// "errors"; a path that starts with a prefix a module registered (addPathReader) is read by that
// module. `rodaz run` registers "picture:", what one frame shows on the input's screen (1280 x
// 720 in a headless run):
//   "picture:figure/PATH.drawn"    true while the object's figure is drawn (a character, a coin,
//                                  the ground, a wall, a barrier)
//   "picture:figure/PATH.state"    a drawn character's animation state ("Idle", "Attack1", ...)
//   "picture:figure/PATH.look"     a drawn character's look (its tag; an untagged one, that of the
//                                  character sharing its animator controller)
//   "picture:bar/PATH.shown"       true while a bar of PATH (the bar itself, or the character
//                                  it belongs to, over her head or on the screen) is drawn
//   "picture:bar/PATH.fill"        that bar's fill, 0 to 1 (a filled bar first)
//   "picture:effect/PATH.playing"  true while the object's particle effect is drawn playing
//   "picture:effect/PATH.kind"     the playing effect's kind ("fire", "glow", ...)
//   "picture:ui/PATH.shown"        true while the element is on screen
//   "picture:ui/PATH.reachable"    true while a tap reaches it (shown, answering taps, nothing
//                                  covering it: a panel over it, a paused game's panel, an advert)
//   "picture:ui/PATH.keyed"        true while a key reaches it (its own key or a number key)
//   "picture:ui/PATH.key"          the key that reaches it: its own ("Escape"), else its number
//                                  key ("2"); "" when none
//   "picture:ui/PATH.label"        its label or text
//   "picture:ui/PATH.rect"         [left, bottom, right, top] in screen pixels
//   "picture:ui/PATH.keys"         every key that reaches it (its own, or its number): one at most
//   "picture:ui/PATH.reachableInside"  how many elements in PATH's subtree a tap reaches
//   "picture:key/KEY"              the object path of the one button KEY ("1", "Escape") reaches
//                                  now, "" when none
// "events:", what the game told (the events the window's flashes and sounds answer):
//   "events:KIND"                  how many events of KIND were raised since the last step that
//                                  acts (any but an expectation; { "wait": true } is one that
//                                  does nothing) began: its own press counts, and what the frames
//                                  after it brought
//   "events:KIND/PATH"             only those about that object (the one struck, the guard, the
//                                  fallen, the dialogue, the button, the heroine calling up her
//                                  power), by its path as it was raised
//   where KIND is SceneLoaded, DialogueLineShown, SoundPlayed, ButtonPressed, BlowLanded,
//   BlowBlocked, FigureFell, PurseChanged, ItemBought, LevelRecorded, ProgressErased,
//   AdvertBegan, AdvertEnded, PowerMoveBegan or CoinPicked (another is refused as the file is read)
// and "apart:A|B", the ground distance between two objects' centres in metres.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/World.h"

namespace eng {

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    std::vector<std::string> failures;
    /// Set when the scenario could not be read or a step could not be carried out.
    std::string error;
    bool ok() const { return failed == 0 && error.empty(); }
};

class ScenarioRunner {
  public:
    /// A step kind: acts on the world; false with a message when it cannot be carried out.
    using StepHandler = std::function<bool(World&, const Json& step, std::string& error)>;

    explicit ScenarioRunner(World& world);

    /// Adds a step kind named by its key ("advance", "ads", ...); modules add their own.
    void addStepKind(const std::string& key, StepHandler handler) { kinds_[key] = std::move(handler); }

    /// Reads an expectation path after its prefix into `value`; false with a message.
    using PathReader = std::function<bool(World&, const std::string& rest, Json& value, std::string& error)>;
    /// Checks a path after its prefix as the file is read, before anything runs; false with a message.
    using PathCheck = std::function<bool(const std::string& rest, std::string& error)>;
    /// Expectation paths starting with `prefix` ("picture:") are read by `reader`, and checked by
    /// `check` (when given) as the file is read.
    void addPathReader(const std::string& prefix, PathReader reader, PathCheck check = nullptr) {
        readers_[prefix] = {std::move(reader), std::move(check)};
    }
    /// Called before every step that acts (each one but an expectation), before it acts: what
    /// counts "since the last action" starts again there.
    void addBeforeAction(std::function<void()> fn) { beforeAction_.push_back(std::move(fn)); }

    /// Reads a scenario; false with a message naming the file, the step's index and what is wrong.
    bool load(const std::string& path, std::string& error);
    bool parse(std::string_view text, const std::string& fileName, std::string& error);

    /// The scene the scenario starts in, its seed, frame rate, store and value settings.
    const std::string& sceneName() const { return scene_; }
    const Json& storeValues() const { return store_; }
    const Json& processValues() const { return values_; }
    uint64_t seed() const { return seed_; }
    float frameTime() const { return 1.0f / fps_; }

    /// Applies the store and value settings and loads the scene; then runs the timeline.
    ScenarioResult run();

  private:
    bool runStep(const Json& step, size_t index, ScenarioResult& result);
    bool runStepChecked(const Json& step, size_t index, ScenarioResult& result);
    bool expect(const Json& step, size_t index, ScenarioResult& result);
    std::string where(size_t index) const;

    World& world_;
    std::map<std::string, StepHandler> kinds_;
    struct Reader {
        PathReader read;
        PathCheck check;
    };
    std::map<std::string, Reader> readers_;
    std::vector<std::function<void()>> beforeAction_;
    JsonDocument doc_;
    std::string scene_;
    uint64_t seed_ = 1;
    float fps_ = 60;
    double end_ = 0;
    Json store_ = Json::object();
    Json values_ = Json::object();
    std::vector<Json> steps_;
};

} // namespace eng
