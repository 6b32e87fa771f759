// A floating bar keeps facing the camera wherever its character walks.
#include <cmath>

#include "engine/media/Camera.h"
#include "game/heroine/CheckForSwipe.h"
#include "heroine_world.h"

namespace {
struct FacingBar : heroine_test::GameWorld {};
} // namespace

// Only the bar is moved. Its forward vector is compared, axis by axis, with the unit vector from
// the new place to the camera, worked out after the frame. The frame must come between, because
// setting the position alone does not turn the bar.
TEST_F(FacingBar, TurnsTowardTheMainCameraEveryFrame) {
    load("ArenaHeroine");
    eng::GameObject* cam = &eng::Camera::main(scene())->gameObject();
    auto* bar = spawn<game::healthBarlooking>("Bar");
    for (eng::Vec3 at : {eng::Vec3{0, 2, 5}, eng::Vec3{-6, 1, 3}, eng::Vec3{4, 3, -2}}) {
        bar->gameObject().setPosition(at);
        frames(1);
        eng::Vec3 toCamera = (cam->position() - at).normalized();
        eng::Vec3 f = bar->gameObject().forward();
        EXPECT_NEAR(f.x, toCamera.x, 1e-4);
        EXPECT_NEAR(f.y, toCamera.y, 1e-4);
        EXPECT_NEAR(f.z, toCamera.z, 1e-4);
    }
}
