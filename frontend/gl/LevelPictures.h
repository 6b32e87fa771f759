#pragma once
// The level selection's pictures of the levels themselves: each level's scene opened apart from
// the game (a world and a store of its own, nothing saved), drawn once by the window's renderer
// from above her start into a texture, and kept for the rest of the run. A card whose picture is
// not drawn yet shows its painted landscape meanwhile.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class World;
}

namespace fe {

class Renderer3D;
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

class LevelPictures {
  public:
    explicit LevelPictures(SceneOpener open) : open_(std::move(open)) {}
    ~LevelPictures();
    LevelPictures(const LevelPictures&) = delete;
    LevelPictures& operator=(const LevelPictures&) = delete;

    /// The GL texture of a level's picture, 0 while it is not drawn (asking puts it in line).
    unsigned texture(int level);
    /// Whether a picture is in line to be drawn.
    bool waiting() const { return wanted_ != 0; }
    /// Draws the next picture in line, at most one a call so the menu never stalls for all eight.
    /// Needs the window's GL context current; leaves the window's framebuffer bound.
    void drawNext(Renderer3D& renderer);
    /// Milliseconds the last picture cost: its scene's load and its drawing.
    double lastCostMs() const { return lastCostMs_; }

    static constexpr int kWidth = 960, kHeight = 400;

  private:
    struct Made {
        unsigned texture = 0;
        bool failed = false;
    };
    SceneOpener open_;
    std::map<int, Made> made_;
    int wanted_ = 0;
    unsigned fbo_ = 0, depth_ = 0;
    bool glReady_ = false, glMissing_ = false;
    double lastCostMs_ = 0;
};

} // namespace fe
