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

// The bars turn in one pass over the scene's bars: one switched off stays as it was, one switched
// on again turns again, and one destroyed leaves the pass without stopping the others.
TEST_F(FacingBar, OnlyLiveBarsTurnAndAGoneOneLeavesThePass) {
    load("ArenaHeroine");
    eng::GameObject* cam = &eng::Camera::main(scene())->gameObject();
    auto faces = [&](game::healthBarlooking* bar) {
        const eng::Vec3 at = bar->gameObject().position();
        const eng::Vec3 toCamera = (cam->position() - at).normalized();
        const eng::Vec3 f = bar->gameObject().forward();
        return std::fabs(f.x - toCamera.x) < 1e-4f && std::fabs(f.y - toCamera.y) < 1e-4f &&
               std::fabs(f.z - toCamera.z) < 1e-4f;
    };
    auto* off = spawn<game::healthBarlooking>("Off");
    auto* gone = spawn<game::healthBarlooking>("Gone");
    auto* kept = spawn<game::healthBarlooking>("Kept");
    off->gameObject().setPosition({0, 2, 5});
    gone->gameObject().setPosition({-6, 1, 3});
    kept->gameObject().setPosition({4, 3, -2});
    frames(1);
    EXPECT_TRUE(faces(off) && faces(gone) && faces(kept));

    const eng::Quat held = off->gameObject().rotation();
    off->setEnabled(false);
    scene().destroy(&gone->gameObject());
    off->gameObject().setPosition({7, 0, 9});
    kept->gameObject().setPosition({-3, 2, 8});
    frames(2);
    EXPECT_EQ(off->gameObject().rotation(), held) << "a bar switched off does not turn";
    EXPECT_FALSE(faces(off));
    EXPECT_TRUE(faces(kept)) << "the pass goes on past a destroyed bar";

    off->setEnabled(true);
    frames(1);
    EXPECT_TRUE(faces(off)) << "switched on again, it turns again";
}
