#pragma once
// How the editor looks at the level, with no drawing: a free camera that orbits a point, pans and
// zooms (with a mouse, keys or two fingers, whatever the window turns them into), the ray through
// a point of the view, and which object or handle that ray picks.
#include <vector>

#include "engine/content/SceneWriter.h"
#include "engine/core/Scene.h"
#include "frontend/editor/EditHandles.h"

namespace ed {

struct EditCamera {
    /// The point looked at, and the camera's turn about it (degrees) and distance (metres).
    eng::Vec3 target;
    float yaw = 0, pitch = 45, distance = 24;
    float fieldOfView = 60;

    /// Turns about the target.
    void orbit(float yawDegrees, float pitchDegrees);
    /// Slides the target across the view by fractions of the view's height.
    void pan(float right, float up);
    /// Moves in (`factor` below 1) or out.
    void zoom(float factor);
    /// Looks at the whole of the scene's ground from above and behind.
    void frame(eng::Scene& scene);
    /// Looks at a point from close by, turned as it was.
    void frameOn(eng::Vec3 at);
    /// How far from an object its arrows, ring and scale knob stand: a share of the view's height
    /// at its depth, so they keep their size on screen.
    float handleReach(eng::Vec3 at) const;

    eng::Vec3 eye() const;
    eng::Quat rotation() const;
    /// The ray through a point of the view: `x` and `y` from 0 to 1, `y` down, `aspect` the
    /// view's width over its height.
    void ray(float x, float y, float aspect, eng::Vec3& from, eng::Vec3& dir) const;
    /// Where a point of the world stands in the view (0 to 1, y down); false when behind.
    bool project(eng::Vec3 p, float aspect, float& x, float& y) const;
};

/// Where the ray meets the level at height `y`; false when it runs away from it.
bool hitHeight(eng::Vec3 from, eng::Vec3 dir, float y, eng::Vec3& at);

/// What the ray points at: of the shown objects it meets (colliders, grounds, a small ball about
/// a marker), the smallest, so a soldier is picked in the area around him; with a record, a part
/// of a template copy picks its copy. Null for none.
eng::GameObject* pick(eng::Scene& scene, eng::Vec3 from, eng::Vec3 dir,
                      const eng::SceneRecord* record = nullptr);

/// The handle nearest a point of the view within `reach` (a fraction of the view's height), or -1.
int pickHandle(const std::vector<Handle>& handles, const EditCamera& camera, float aspect, float x, float y,
               float reach = 0.025f);

} // namespace ed
