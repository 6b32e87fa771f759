#pragma once
// The one way a player's actions reach the world, whoever the player is (the window, a bot, a
// replay, a monkey test): the stick, button presses, dialogue taps, keys and the advert overlay.
// Every action can be recorded with its frame, and a recording plays back bit for bit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/Type.h"
#include "engine/services/Advertising.h"

namespace eng {

class World;
class SimulatedAds;

struct PlayerAction {
    enum class Kind { Stick, Press, Advance, Key, Advert, Load, Hold, LetGo };
    /// The frame (World::time().frameCount before the step) the action applies to.
    uint64_t frame = 0;
    Kind kind = Kind::Stick;
    /// Press, Hold, LetGo: the button's object path; Advance: the flowchart's; Key: the key; Advert:
    /// "complete", "skip" or "failNext"; Load: the scene's name.
    std::string target;
    float x = 0, y = 0;
};

class PlayerInput {
  public:
    PlayerInput(World& world, SimulatedAds* ads) : world_(world), ads_(ads) {}

    /// Sets the scene's on-screen stick (the first one); false when the scene has none.
    bool stick(float horizontal, float vertical);
    /// Clicks a visible, interactable button by its object path.
    bool press(const std::string& buttonPath, std::string* error = nullptr);
    /// Presses and holds a button that is held down (a HeldButton), by its object path.
    bool hold(const std::string& buttonPath, std::string* error = nullptr);
    /// Lets go of a held button, on screen or not; nothing happens when it is no longer held.
    bool letGo(const std::string& buttonPath, std::string* error = nullptr);
    /// Taps a running dialogue on the object at `flowchartPath`.
    bool advance(const std::string& flowchartPath, std::string* error = nullptr);
    /// A player's tap or key on the running dialogue at `flowchartPath`, begun at `beganAt` (the
    /// world's real time): it moves the dialogue on only when the dialogue takes it
    /// (Flowchart::takesTap). True when it did.
    bool tapDialogue(const std::string& flowchartPath, double beganAt);
    void key(const std::string& name);
    /// Watches the advert playing now to its end, or skips it.
    bool advert(bool watchToEnd);
    /// Makes the next advert fail to show (a tester's fault, kept so that a run replays).
    bool failNextAdvert();
    /// The game started again in scene `name` (a tester leaving and coming back): the scene is
    /// replaced at the end of the coming frame, and starts unpaused.
    void load(const std::string& name);

    /// Starts keeping every action that succeeds (null stops).
    void record(std::vector<PlayerAction>* into) { recording_ = into; }
    /// Applies one recorded action; false when it no longer applies.
    bool apply(const PlayerAction& a);

  private:
    void keep(PlayerAction::Kind kind, const std::string& target, float x = 0, float y = 0);
    World& world_;
    SimulatedAds* ads_;
    std::vector<PlayerAction>* recording_ = nullptr;
    std::shared_ptr<bool> restarting_; // a load of ours is waiting for its scene
};

/// A recorded run: where it started and every action by frame.
struct Replay {
    std::string scene;
    uint64_t seed = 1;
    float fps = 60;
    /// Frames to play (the recording's length).
    uint64_t frames = 0;
    std::vector<PlayerAction> actions;

    Json toJson() const;
    /// False with "file:line: message" when the text is not a replay.
    static bool fromJson(const JsonDocument& doc, Replay& out, std::string& error);
    bool save(const std::string& path, std::string& error) const;
    static bool load(const std::string& path, Replay& out, std::string& error);
};

/// Steps the world through a replay's frames, applying each action on its frame (the scene must be
/// loaded). Returns how many actions no longer applied.
size_t playReplay(World& world, PlayerInput& input, const Replay& replay);

/// A 64-bit digest of the world's state and store, to compare two runs.
uint64_t stateHash(World& world);

} // namespace eng
