#pragma once
// Level 1 with its tour seen, played through the window's input mapper on a 1280 x 720 screen:
// the heroine at the start among her controls. Shared by the frontend's input tests. As in the
// window, input reaches what the frame's picture shows: `shown` is built after each step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Runtime.h"
#include "engine/core/ProcessValues.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/Picture.h"

namespace eng::testkit {

struct Level1Window : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<fe::InputMapper> input;
    pic::Picture shown;
    /// The keys the picture gives the buttons (the defaults unless a test sets its own).
    const pic::KeyBindings* keys = &pic::KeyBindings::defaults();

    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
        input = std::make_unique<fe::InputMapper>(rt->world);
        input->setScreen({1280, 720});
        frames(10);
    }
    void TearDown() override {
        std::string error;
        ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->beforeFrame(shown);
            rt->world.step(1.0f / 50);
            look();
        }
    }
    /// The picture again, after a change made without a step.
    void look() { shown = pic::buildPicture(rt->world, input->layout(), *keys); }
};

} // namespace eng::testkit
