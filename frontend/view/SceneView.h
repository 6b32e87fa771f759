#pragma once
// The 3D list drawn for a frame's picture: ground, solid boxes and barriers, posed character
// figures, pickups, particle effects, sword trails and the health bars that float over
// characters. It draws what the picture says; the history it keeps (trail points, when an effect
// began) and the motion on the window's clock (coin spin, sparks) are the window's own.
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/Pose.h"

namespace eng {
class GameObject;
class Image;
} // namespace eng

namespace fe {

/// A unit box, a ball of unit width, and a flat round of unit width lying in the XZ plane.
enum class Mesh { Cube, Sphere, Disc };

struct Solid {
    Mesh mesh = Mesh::Cube;
    Mat4 model;
    eng::Color color;
    bool lit = true;
};

/// A bar over a character, drawn facing the camera.
struct WorldBar {
    eng::Vec3 position;
    float width = 1, height = 0.12f;
    float fill = 1;
    eng::Color color;
    /// A fill bar gets a dark backing so its empty part shows.
    bool backed = false;
    /// Its character's sign (low health, low power) tints its empty part, within its frame.
    bool alerted = false;
    eng::Color alert{0, 0, 0, 0};
};

/// A ribbon of points (oldest first) with an opacity each.
struct Ribbon {
    std::vector<eng::Vec3> base, tip;
    std::vector<float> alpha;
    eng::Color color;
};

struct ViewFrame {
    bool hasCamera = false;
    eng::Vec3 eye{0, 5, -10};
    eng::Quat rotation;
    float fieldOfView = 60;
    std::vector<Solid> solids; // opaque first
    std::vector<Solid> glows;  // unlit, blended (effects, barriers)
    std::vector<Solid> marks;  // drawn last over everything, hidden by none (the editor's handles)
    std::vector<WorldBar> bars;
    std::vector<Ribbon> ribbons;
};

/// The solids a character's figure is drawn with, in world space; `swordBase`/`swordTip` feed its
/// trail.
struct Body {
    std::vector<Solid> parts;
    eng::Vec3 swordBase, swordTip;
};

/// Builds the body of a character at `root` (its object's transform), `height` tall.
Body buildBody(const Mat4& root, const FigurePose& pose, eng::Color body, float height);
/// The same dressed in an outfit: hair, cloak, helmet, banner, bulk and weapon.
Body buildBody(const Mat4& root, const FigurePose& pose, const pic::Outfit& outfit, float height);

/// The colour of a character by its tag (the heroine, friends, foes, named bosses).
eng::Color colorForTag(const std::string& tag);

using pic::isWorldSpaceWidget;

/// How the view is turned for a picture, from the picture's eye: the camera's own, looking a
/// little higher where it follows her, so what comes at her shows whole. Whatever projects the
/// world onto the screen (the numbers over the struck) uses it too.
eng::Quat viewRotation(const pic::Picture& picture);

class SceneView {
  public:
    /// Turns the picture of `scene` into what to draw. `realTime` drives the window's own
    /// animation (coin spin, sparks, trail ageing).
    void collect(const pic::Picture& picture, const eng::Scene& scene, double realTime, ViewFrame& out);
    /// Another scene is shown: the history kept of the last one (trails, effects' starts, poses) goes.
    void newScene();

    /// How long a trail point lives at a shared lifetime of 1, in seconds.
    static constexpr float kTrailSeconds = 0.5f;

  private:
    struct TrailSample {
        eng::Vec3 base, tip;
        double time;
    };
    struct EffectClock {
        int timesPlayed = -1;
        double startedAt = 0;
    };
    /// What a figure was last drawn doing, so a new state's pose grows out of the old one.
    struct PoseBlend {
        std::string state;
        FigurePose from, last;
        bool seen = false;
        /// Falling beside her: the turn he falls with, his back to her.
        bool fallAway = false;
        float fallYaw = 0;
    };
    std::map<uint64_t, PoseBlend> poses_;
    std::map<uint64_t, std::deque<TrailSample>> trails_;
    std::map<uint64_t, EffectClock> effects_;
    /// The scenery's own clock (torches' flames, her ring's pulse): it stands while the game is
    /// paused, so a paused level's view is still.
    double sceneryTime_ = 0, lastNow_ = -1;
};

} // namespace fe
