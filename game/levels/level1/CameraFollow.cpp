/*
 * Recomputes position, then aim, from Target; start() frames at once, and without a Target the
 * camera stays put.
 */
#include "game/levels/level1/CameraFollow.h"

#include "engine/core/GameObject.h"

namespace game {

void CameraFollow::start() {
    frame();
}

void CameraFollow::frame() {
    if (!Target) return;
    eng::Vec3 at = Target->position();
    gameObject().setPosition(at + Offset);
    gameObject().lookAt(at + eng::Vec3{0, LookHeight, 0});
}

} // namespace game
