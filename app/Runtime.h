#pragma once
// Everything a run of the game needs: the world, its content, its store and services.
#include <memory>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/services/Advertising.h"

namespace eng {
class ScenarioRunner;
}

namespace app {

struct RuntimeOptions {
    /// Folder with build.json, scenes/, templates/, ...
    std::string dataDir;
    /// The save file; ":memory:" keeps nothing.
    std::string savePath = ":memory:";
    uint64_t seed = 1;
};

class Runtime {
  public:
    /// Null with a message naming the file when the data or the save cannot be opened.
    static std::unique_ptr<Runtime> create(const RuntimeOptions& options, std::string& error);
    /// The world's scene goes after the provider: its advert listeners must not reach it then.
    ~Runtime() { world.setAds(nullptr); }

    eng::ContentLibrary content;
    /// The local advertising provider; its callbacks arrive at the start of a frame.
    eng::SimulatedAds ads;
    /// Declared last so that it goes first: the scene's adverts unhook from `ads` as it ends.
    eng::World world;

    /// Adds the "picture:", "events:" and "apart:" paths, and the scenario steps that drive the
    /// adverts:
    ///   { "ads": "complete" | "skip" }            ends the advert playing now
    ///   { "ads": "failNextShow" | "failNextInit" } makes the next show or initialisation fail
    ///   { "ads": "noFill", "on": "Rewarded_Android" } loads of that placement find nothing
    ///   { "ads": "fill", "on": "Rewarded_Android" }   and find one again
    void addScenarioSteps(eng::ScenarioRunner& runner);

  private:
    explicit Runtime(const std::string& dataDir) : content(dataDir) {}
};

/// The data folder: $RODAZ_DATA, else the installed one beside the binary, else the one this build
/// was made from.
std::string defaultDataDir();
/// Registers the engine's and the game's types once.
void registerAllTypes();

} // namespace app
