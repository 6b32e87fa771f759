#pragma once
// The handles of a selected object: points in the world that drag one of its values. Every object
// has its place; a trigger sphere (a waypoint, a reach) its radius; a box (a trigger area, a wall,
// a barrier with its obstacle) its width and depth; and an object that names a chain of points (a
// patrol, a tour's markers), or holds one, a handle on each point.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "frontend/editor/EditSession.h"

namespace ed {

struct Handle {
    enum Kind { Place, Radius, Width, Depth, Point };
    Kind kind = Place;
    /// The object whose value it drags (for a point, the point itself).
    std::string object;
    /// Where it stands in the world.
    eng::Vec3 at;
};

/// The handles of the object at `path` (none when there is no such object).
std::vector<Handle> handlesOf(eng::Scene& scene, const std::string& path);

/// The chains of points the object names or holds, each in its order, for lines between them.
std::vector<std::vector<eng::Vec3>> chainsOf(eng::Scene& scene, const std::string& path);

/// Drags `handle` to `to` (a point of the world) as one step of the edit.
bool drag(EditSession& edit, const Handle& handle, eng::Vec3 to, const Snap& snap = {});

} // namespace ed
