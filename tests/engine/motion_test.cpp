// The on-screen stick moving a character: camera-relative, turning, sliding, switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

using testkit::FnSource;

struct MotionTest : ::testing::Test {
    World world;
    FnSource source;
    GameObject* hero = nullptr;
    GameObject* cam = nullptr;
    GameObject* wall = nullptr;
    Joystick* stick = nullptr;

    void load(float cameraYaw) {
        source.fill = [&, cameraYaw](Scene& s) {
            cam = s.createObject("Camera");
            cam->setLocalRotation(Quat::fromEuler({30, cameraYaw, 0}));
            cam->addComponent<Camera>();
            stick = s.createObject("Stick")->addComponent<Joystick>();
            wall = s.createObject("Wall");
            wall->setLocalPosition({0, 1, 5});
            wall->addComponent<BoxCollider>()->size = {20, 2, 1};
            hero = s.createObject("Hero");
            auto* m = hero->addComponent<CharacterMotor>();
            m->joystick = stick;
            m->speed = 5;
        };
        world.setSceneSource(&source);
        world.setBuildOrder({"M"});
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("M", err)) << err;
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 50); ++i)
            world.step(0.02f);
    }
};

} // namespace

TEST_F(MotionTest, PushedUpSheJogsAwayFromTheCameraAndFacesThatWay) {
    load(90); // the camera looks along +x
    stick->setInput(0, 1);
    run(1.0f);
    EXPECT_NEAR(hero->position().x, 5.0f, 0.2f);
    EXPECT_NEAR(hero->position().z, 0.0f, 0.05f);
    EXPECT_GT(hero->forward().x, 0.99f);
    // Half a push is half the speed.
    Vec3 before = hero->position();
    stick->setInput(0, 0.5f);
    run(1.0f);
    EXPECT_NEAR(hero->position().x - before.x, 2.5f, 0.2f);
}

TEST_F(MotionTest, SheSlidesAlongAWallInsteadOfStopping) {
    load(0);
    stick->setInput(0.5f, 0.5f); // diagonally into the wall at z = 5
    run(3.0f);
    EXPECT_LT(hero->position().z, 4.6f) << "never inside the wall";
    EXPECT_GT(hero->position().x, 4.0f) << "kept moving along it";
    // Switching the wall off opens the way.
    wall->setActive(false);
    stick->setInput(0, 1);
    run(1.0f);
    EXPECT_GT(hero->position().z, 5.5f);
}

TEST_F(MotionTest, ASwitchedOffStickReadsZeroAndMovesNothing) {
    load(0);
    stick->setInput(1, 0);
    stick->activated = false;
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    run(1.0f);
    EXPECT_EQ(hero->position().x, 0.0f);
    stick->activated = true;
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    // Beyond the unit disc the input is clamped.
    stick->setInput(3, 4);
    EXPECT_NEAR(std::hypot(stick->Horizontal(), stick->Vertical()), 1.0f, 1e-5f);
}

TEST_F(MotionTest, AStickOffScreenReadsZeroAndRestsWhenItComesBack) {
    // Hidden with its layer or disabled, no thumb can hold it: she stops, and stays stopped once
    // it is back until it is pushed again.
    const std::function<void(bool)> hide[] = {
        [&](bool off) { stick->gameObject().setActive(!off); },
        [&](bool off) { stick->setEnabled(!off); },
    };
    for (const auto& off : hide) {
        load(0);
        stick->setInput(1, 0);
        run(0.2f);
        const float x = hero->position().x;
        EXPECT_GT(x, 0.5f);
        off(true);
        EXPECT_EQ(stick->Horizontal(), 0.0f);
        run(1.0f);
        EXPECT_EQ(hero->position().x, x);
        off(false);
        EXPECT_EQ(stick->Horizontal(), 0.0f);
        run(0.5f);
        EXPECT_EQ(hero->position().x, x);
        stick->setInput(1, 0);
        run(0.2f);
        EXPECT_GT(hero->position().x, x + 0.5f);
    }
}
