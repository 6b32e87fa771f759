#pragma once
// A bot that plays the game as a player would, with the stick, the on-screen buttons and dialogue
// taps only: through the menus into a level, fighting, picking up coins, walking to the level's
// triggers and exits, reviving when it can, scene after scene.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace eng {
class GameObject;
class PlayerInput;
class World;
class SimulatedAds;
} // namespace eng

namespace app {

struct AutoplayOptions {
    /// Scene to start in (name or build number); the main menu by default.
    std::string from;
    /// Stop once this scene is reached (name or build number); the end of the story by default.
    std::string until;
    uint64_t seed = 1;
    std::string record;
    /// Game minutes the bot may spend in one scene before it gives up.
    double minutesPerScene = 20;
    bool quiet = true;
    bool explain = false;
    /// Fails the run when, on any frame, an agent's centre comes nearer a character moved by its
    /// stick than this share of their two radii (0: not checked).
    double bodiesApart = 0;
};

int autoplayCommand(const CommonOptions& o, const AutoplayOptions& a);

class Bot {
  public:
    Bot(eng::World& world, eng::PlayerInput& input, eng::SimulatedAds& ads, uint64_t seed);
    /// Decides and acts before the next frame.
    void think();
    /// The scene changed: forget what was learnt about the old one.
    void newScene();
    int deaths() const { return deaths_; }
    /// Prints what the bot is after, once a second of play.
    bool explain = false;
    /// The level scene the bot heads for from level selection (1 to 8).
    int targetLevel = 1;

  private:
    void say(const char* what, const eng::GameObject* target);
    void playMenu();
    void playLevel(eng::GameObject& hero);
    bool press(const std::string& operation, int argument = -1);
    void steerTo(eng::GameObject& hero, eng::Vec3 goal);
    void stickTowards(eng::GameObject& hero, eng::Vec3 direction);
    void fight(eng::GameObject& hero, eng::GameObject& enemy, bool boss);
    bool threatened(eng::GameObject& hero);
    void guard(eng::GameObject& hero);
    eng::GameObject* chooseEnemy(eng::GameObject& hero, bool nearOnly);
    eng::GameObject* nearestCoin(eng::GameObject& hero);
    eng::GameObject* nextTrigger(eng::GameObject& hero);
    float pathLength(eng::Vec3 from, eng::Vec3 to);

    eng::World& world_;
    eng::PlayerInput& input_;
    eng::SimulatedAds& ads_;
    eng::Random dice_;
    double nextAct_ = 0;
    double nextSay_ = 0;
    double nextTap_ = 0;
    double nextStrike_ = 0;
    bool blocking_ = false;
    bool shopped_ = false;
    int deaths_ = 0;
    bool wasDead_ = false;
    std::vector<eng::Ref<eng::GameObject>> visited_;
    eng::Ref<eng::GameObject> goal_;
    double goalSince_ = 0;
    eng::Vec3 lastPos_;
    double lastMoved_ = 0;
    double unstickUntil_ = 0;
    eng::Vec3 unstickDir_;
};

} // namespace app
