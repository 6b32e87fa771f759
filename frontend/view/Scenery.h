#pragma once
// Marks on the ground and the walls that show her moving: flagstones, pebbles and tufts of grass
// on a floor; buttresses, battlements and burning torches along a wall. They are placed by a hash
// of where they lie, so a place always looks the same, and only round the eye, so a long level
// costs no more than a short one. Presentation only: the picture's ground and wall figures say
// where they go, and nothing of them reaches the world.
#include "frontend/picture/Picture.h"
#include "frontend/view/SceneView.h"

namespace fe {

/// Metres round the eye that get marks: past it they would be a few pixels each.
inline constexpr float kSceneryReach = 28;

/// Marks laid on a ground figure within `reach` metres of `eye` (seen from above).
void addGroundMarks(const pic::Figure& ground, eng::Vec3 eye, ViewFrame& out, float reach = kSceneryReach);
/// Buttresses, battlements and torches along a wall figure near `eye`; the torches flicker on
/// the window's clock `now`.
void addWallMarks(const pic::Figure& wall, eng::Vec3 eye, double now, ViewFrame& out,
                  float reach = kSceneryReach);

} // namespace fe
