#pragma once
// The handles of a selected object: points in the world that drag one of its values. With the
// move tool an object has its place (free across the ground) and an arrow along each axis; with
// the turn tool a knob on a ring that turns it about the upright; with the scale tool a knob that
// grows or shrinks it. Whatever the tool, a trigger sphere (a waypoint, a reach) has its radius, a
// box (a trigger area, a wall, a barrier with its obstacle) its width and depth, and an object
// that names a chain of points (a patrol, a tour's markers), or holds one, a handle on each point.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "frontend/editor/EditSession.h"

namespace ed {

enum class Tool { Move, Turn, Scale };

struct Handle {
    enum Kind { Place, Radius, Width, Depth, Point, Axis, Turn, Scale };
    Kind kind = Place;
    /// The object whose value it drags (for a point, the point itself).
    std::string object;
    /// Where it stands in the world.
    eng::Vec3 at;
    /// An arrow's direction in the world (Axis).
    eng::Vec3 axis;
    /// Where the object stood when the handle was made, and its value then: its own angles in
    /// degrees (Turn) or its scale (Scale). A drag is measured from them, so showing it as it
    /// goes and letting it go give the same value.
    eng::Vec3 origin, base;
};

/// The handles of the object at `path` with `tool` (none when there is no such object); the
/// object's own come first. `reach`: how far from the object the arrows, the ring and the scale
/// knob stand, in metres (the window keeps it the same size on screen).
std::vector<Handle> handlesOf(eng::Scene& scene, const std::string& path, Tool tool = Tool::Move,
                              float reach = 1.5f);

/// The chains of points the object names or holds, each in its order, for lines between them.
std::vector<std::vector<eng::Vec3>> chainsOf(eng::Scene& scene, const std::string& path);

/// Where a handle held under a ray from the view is dragged to: along its arrow for an Axis,
/// else across the level at the handle's height. False when the ray runs away from it.
bool dragPoint(const Handle& handle, eng::Vec3 from, eng::Vec3 dir, eng::Vec3& to);

/// Drags `handle` to `to` (a point of the world) as one step of the edit.
bool drag(EditSession& edit, const Handle& handle, eng::Vec3 to, const Snap& snap = {});

/// Shows the same drag in the scene as it goes, with no step: the value `drag` would give, set
/// on the object. The edit's revert() drops it, or a drag() to the same point keeps it.
bool preview(EditSession& edit, const Handle& handle, eng::Vec3 to, const Snap& snap = {});

} // namespace ed
