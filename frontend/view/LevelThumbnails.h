#pragma once
// The level cards' thumbnails of the levels themselves: each level's scene opened apart from the
// game (a world and a store of its own, nothing saved) and its view collected, on the game
// thread; the drawing thread only draws that view into a texture (ViewTextures), which is kept
// for the rest of the run. A card whose thumbnail is not drawn yet shows its painted landscape.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class World;
}

namespace fe {

struct ViewFrame;

/// Opens a scene by name in a world of its own; null when it cannot.
using SceneOpener = std::function<std::shared_ptr<eng::World>(const std::string& scene)>;

/// The scene a level card shows (1 to 8).
std::string levelSceneName(int level);

/// What a level looks like from a view that shows it whole: the scene's own frame with the eye
/// raised behind her start, looking down over the ground she crosses. False without a scene.
bool levelOverview(eng::World& world, float aspect, ViewFrame& out);

/// A level's view, its scene opened apart and let go again; the process-wide values are put back
/// as they were, whatever building the scene set.
bool levelView(const SceneOpener& open, int level, float aspect, ViewFrame& out);

class LevelThumbnails {
  public:
    explicit LevelThumbnails(SceneOpener open) : open_(std::move(open)) {}

    /// The GL texture of a level's thumbnail, 0 while it is not drawn (asking puts it in line).
    unsigned texture(int level);
    /// The level in line to be drawn next, 0 for none.
    int wanted() const { return wanted_; }
    /// Collects the view of the level in line (its scene opened and let go again), at most one
    /// a frame so the menu never stalls for all eight. False when it cannot be shown; the card
    /// keeps its painted landscape.
    bool collectNext(int& level, ViewFrame& out);
    /// The texture the drawing thread made of `level`'s view (0: none could be made).
    void made(int level, unsigned texture);
    /// Milliseconds the last thumbnail cost: its scene's load and its view.
    double lastCostMs() const { return lastCostMs_; }

    static constexpr int kWidth = 960, kHeight = 400;

  private:
    SceneOpener open_;
    std::map<int, unsigned> made_; // 0 where it failed
    int wanted_ = 0;
    double lastCostMs_ = 0;
};

} // namespace fe
