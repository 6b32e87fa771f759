// The workbench: what is played in the window and recorded becomes a scenario that `rodaz run`
// passes; a field edited live changes the game exactly as the same `set` step does; its clock
// pauses, steps and slows the world without touching the game's own time scale; its overlays
// show what the scene holds.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Runtime.h"
#include "engine/content/FieldList.h"
#include "engine/content/Scenario.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/dialogue/Flowchart.h"
#include "frontend/input/InputMapper.h"
#include "frontend/workbench/WorkbenchModel.h"
#include "game/GameTypes.h"
#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = RODAZ_BIN;

std::unique_ptr<app::Runtime> level(const std::string& scene) {
    game::resetProcessValues();
    std::string error;
    auto rt = app::Runtime::create({app::defaultDataDir(), ":memory:", 1}, error);
    EXPECT_NE(rt, nullptr) << error;
    if (rt && !rt->world.loadSceneNow(scene, error)) ADD_FAILURE() << error;
    return rt;
}

int runScenario(const fs::path& file, std::string& output) {
    return testkit::runCommand(kBin + " run " + file.string(), output);
}

} // namespace

TEST(Workbench, ARecordingFromTheWindowReplaysAsAPassingScenario) {
    auto rt = level("Lvl1");
    ASSERT_TRUE(rt);
    eng::World& world = rt->world;
    fe::InputMapper input(world);
    input.setScreen({1280, 720});
    pic::Picture shown; // as the window builds it after each frame's steps
    fe::WorkbenchClock clock;
    fe::ScenarioRecorder recorder;
    // Played for a while before recording, the tour skipped: the recording starts the scene
    // over, with the values the game holds now (the tour has been seen).
    for (int i = 0; i < 90; ++i) {
        if (i == 20) input.keyDown(shown, "Space"), input.keyUp(shown, "Space"); // the skip's own key
        input.beforeFrame(shown);
        world.step(1.0f / 60.0f);
        shown = pic::buildPicture(world, input.screen());
    }
    std::string error;
    ASSERT_TRUE(recorder.start(world, error)) << error;

    // The game's own pause and resume, taps through any dialogue, a walk with the keys, a swing;
    // some of it in slow motion, a workbench pause, and expectations of the values as they stand.
    const std::vector<std::string> expected = {"Rodaz.position", "Rodaz/Model/Animator.state",
                                               "Rodaz/PlayerAttributes.Health", "sceneNumber"};
    int expectations = 0;
    for (int frame = 0; frame < 900; ++frame) {
        input.recordInto(recorder.actions());
        if (frame == 20) input.keyDown(shown, "Escape"), input.keyUp(shown, "Escape");
        if (frame == 80) input.keyDown(shown, "Escape"), input.keyUp(shown, "Escape");
        if (frame % 20 == 0 && eng::Flowchart::running(world.scene()))
            input.keyDown(shown, "Space"), input.keyUp(shown, "Space");
        if (frame == 400) input.keyDown(shown, "W");
        if (frame == 520) input.keyDown(shown, "D");
        if (frame == 690)
            input.keyUp(shown, "W"), input.keyUp(shown, "D"); // the dialogue she walked into is over
        if (frame == 860) input.keyDown(shown, "K"), input.keyUp(shown, "K"); // the swing's own key
        clock.scale = frame >= 300 && frame < 500 ? 0.5f : 1.0f;
        clock.paused = frame >= 700 && frame < 720;
        input.beforeFrame(shown);
        for (float dt : clock.steps(world.time(), 1.0f / 60.0f, true)) {
            recorder.beforeStep(world);
            world.step(dt);
            recorder.afterStep();
        }
        shown = pic::buildPicture(world, input.screen());
        if (frame % 150 == 149)
            for (auto& path : expected) {
                ASSERT_TRUE(recorder.expectNow(world, path, error)) << error;
                ++expectations;
            }
    }
    recorder.stop();
    EXPECT_NEAR(recorder.seconds(), (900 - 100 - 20) / 60.0, 1e-9)
        << "slow motion and the pause step fewer frames";

    const eng::Json s = recorder.scenario();
    std::map<std::string, int> kinds;
    for (auto& step : s["steps"])
        for (const char* k : {"stick", "press", "key", "call", "expect"})
            if (step.contains(k)) ++kinds[k];
    EXPECT_GT(kinds["stick"], 1);
    EXPECT_GE(kinds["press"], 3) << "pause, resume and the swing";
    EXPECT_GT(kinds["key"], 0);
    EXPECT_EQ(kinds["expect"], expectations);

    // Rodaz walked: the expectations say something a replay without the walk would miss.
    eng::Json position;
    ASSERT_TRUE(eng::readPath(world, "Rodaz.position", position, error));
    EXPECT_GT(std::abs(position[0].get<float>()) + std::abs(position[2].get<float>() - 4), 1.0f) << position;

    const fs::path file =
        fs::temp_directory_path() / ("rodaz_recorded_" + std::to_string(std::rand()) + ".json");
    ASSERT_TRUE(recorder.save(file.string(), error)) << error;
    std::string output;
    EXPECT_EQ(runScenario(file, output), 0) << output;
    EXPECT_NE(output.find(std::to_string(expectations) + " passed, 0 failed"), std::string::npos) << output;

    // The same file without the walk fails its position expectations.
    eng::Json still = s;
    still["steps"] = eng::Json::array();
    for (auto& step : s["steps"])
        if (!step.contains("stick") && !(step.contains("key") && (step["key"] == "W" || step["key"] == "D")))
            still["steps"].push_back(step);
    std::ofstream(file) << still.dump(2);
    EXPECT_NE(runScenario(file, output), 0) << output;
    EXPECT_NE(output.find("Rodaz.position is"), std::string::npos) << output;
    fs::remove(file);
}

TEST(Workbench, AFieldEditedLiveChangesTheGameAsTheSameSetStep) {
    // The `set` step, in a scenario run.
    auto scripted = level("Lvl1");
    ASSERT_TRUE(scripted);
    eng::ScenarioRunner runner(scripted->world);
    scripted->addScenarioSteps(runner);
    std::string error;
    ASSERT_TRUE(runner.parse(R"({"scene": "Lvl1", "end": 4,
        "steps": [{"at": 1.0, "set": "Rodaz/PlayerAttributes.Health", "value": 0.35},
                  {"at": 1.0, "set": "Rodaz/CharacterMotor.speed", "value": 9.5}]})",
                             "edit.json", error))
        << error;
    ASSERT_TRUE(runner.run().ok());

    // The same values typed into the workbench's field view at the same moment.
    auto edited = level("Lvl1");
    auto untouched = level("Lvl1");
    ASSERT_TRUE(edited && untouched);
    for (auto* rt : {edited.get(), untouched.get()}) {
        rt->world.random().reseed(1);
        rt->world.time() = eng::Time{};
        ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
    }
    const float dt = runner.frameTime();
    for (int frame = 0; frame * double(dt) < 4 - 1e-9; ++frame) {
        if (frame == 60) {
            eng::GameObject* rodaz = edited->world.scene().find("Rodaz");
            ASSERT_NE(rodaz, nullptr);
            int written = 0;
            for (const eng::FieldSlot& slot : eng::listFields(*rodaz)) {
                if (slot.type->name == "PlayerAttributes" && slot.name == "Health")
                    written += slot.write(edited->world, 0.35, error);
                if (slot.type->name == "CharacterMotor" && slot.name == "speed")
                    written += slot.write(edited->world, 9.5, error);
            }
            ASSERT_EQ(written, 2) << error;
        }
        edited->world.step(dt);
        untouched->world.step(dt);
    }
    EXPECT_EQ(eng::stateHash(edited->world), eng::stateHash(scripted->world));
    EXPECT_NE(eng::stateHash(untouched->world), eng::stateHash(scripted->world))
        << "the edit changed nothing";
}

TEST(Workbench, LookingAtEverythingEveryFrameChangesNothing) {
    // The same play twice, once with every overlay, field and listing read after each frame, a
    // scene load in the middle (whose mesh the game builds on its own first frame).
    auto play = [](bool inspect) {
        auto rt = level("Lvl1");
        eng::World& world = rt->world;
        eng::PlayerInput input(world, &rt->ads);
        fe::OverlaySwitches all;
        all.all(true);
        fe::OverlayScene out;
        for (int frame = 0; frame < 1500; ++frame) {
            if (frame == 60 || frame == 700) input.stick(0.3f, 1);
            if (frame == 400) input.stick(0, 0);
            if (frame == 600) world.loadScene("Lvl1");
            world.step(1.0f / 60);
            if (!inspect) continue;
            eng::GameObject* rodaz = world.scene().find("Rodaz");
            fe::gatherOverlays(world.scene(), all, rodaz, 16.0f / 9, out);
            for (auto& o : world.scene().objects())
                for (const eng::FieldSlot& slot : eng::listFields(*o))
                    (void)slot.read();
            (void)world.pendingSteps();
        }
        return eng::stateHash(world);
    };
    EXPECT_EQ(play(true), play(false));
}

TEST(Workbench, ItsClockPausesStepsAndSlowsWithoutTheGamesTimeScale) {
    auto rt = level("Lvl1");
    ASSERT_TRUE(rt);
    eng::World& world = rt->world;
    fe::WorkbenchClock clock;
    auto run = [&](float windowSeconds, bool fixed) {
        float total = 0;
        for (float dt : clock.steps(world.time(), windowSeconds, fixed)) {
            world.step(dt);
            total += dt;
        }
        return total;
    };
    EXPECT_FLOAT_EQ(run(0.016f, false), 0.016f);
    clock.paused = true;
    const auto frames = world.time().frameCount;
    EXPECT_EQ(run(0.016f, false), 0);
    EXPECT_EQ(world.time().frameCount, frames) << "paused: no frame at all";
    clock.stepFrame();
    EXPECT_FLOAT_EQ(run(0.016f, false), 1.0f / 60);
    EXPECT_EQ(world.time().frameCount, frames + 1);
    // One physics step: the accumulator is carried just past its next step, and no further.
    for (int i = 0; i < 5; ++i) {
        const double before = world.time().fixedAccumulator;
        clock.stepPhysics();
        run(0.016f, false);
        EXPECT_LT(world.time().fixedAccumulator, 1e-4) << "step " << i << " from " << before;
    }
    clock.paused = false;
    clock.scale = 0.25f;
    EXPECT_FLOAT_EQ(run(0.016f, false), 0.004f);
    int stepped = 0;
    for (int i = 0; i < 40; ++i)
        stepped += run(1.0f / 60, true) > 0;
    EXPECT_EQ(stepped, 10) << "a fixed clock steps whole frames, a quarter of them";
    clock.scale = 1;
    EXPECT_FLOAT_EQ(run(1.0f / 120, true) + run(1.0f / 120, true), 1.0f / 60)
        << "a display twice as fast steps a frame every other time";
    EXPECT_FLOAT_EQ(run(2.0f, true), 4.0f / 60) << "a hitch is not caught up in a burst";
    EXPECT_FLOAT_EQ(run(1.0f / 60, true), 1.0f / 60);
    clock.scale = 0.01f;
    run(0.016f, false);
    EXPECT_FLOAT_EQ(clock.scale, 0.1f) << "slow motion goes down to a tenth";
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the game's own time scale is never touched";
}

TEST(Workbench, OverlaysShowVolumesMeshPathsWaypointsFrustumLabelsAndTheSelection) {
    auto rt = level("Lvl1");
    ASSERT_TRUE(rt);
    for (int i = 0; i < 120; ++i)
        rt->world.step(1.0f / 60);
    eng::Scene& scene = rt->world.scene();
    fe::OverlayScene out;
    fe::OverlaySwitches on;
    fe::gatherOverlays(scene, on, nullptr, 16.0f / 9, out);
    EXPECT_TRUE(out.lines.empty() && out.labels.empty()) << "every overlay off: nothing";

    struct Case {
        bool fe::OverlaySwitches::*flag;
        const char* what;
    };
    for (Case c :
         {Case{&fe::OverlaySwitches::colliders, "colliders"}, Case{&fe::OverlaySwitches::navMesh, "navmesh"},
          Case{&fe::OverlaySwitches::agents, "agents"}, Case{&fe::OverlaySwitches::waypoints, "waypoints"},
          Case{&fe::OverlaySwitches::frustum, "frustum"}, Case{&fe::OverlaySwitches::labels, "labels"}}) {
        fe::OverlaySwitches one;
        one.*c.flag = true;
        fe::gatherOverlays(scene, one, nullptr, 16.0f / 9, out);
        EXPECT_FALSE(out.lines.empty() && out.labels.empty()) << c.what;
    }
    on.frustum = true;
    fe::gatherOverlays(scene, on, nullptr, 16.0f / 9, out);
    EXPECT_EQ(out.lines.size(), 12u) << "near and far rectangles and four edges";

    // Labels name each animated object with its animator's state.
    on = {};
    on.labels = true;
    fe::gatherOverlays(scene, on, nullptr, 16.0f / 9, out);
    eng::Json state;
    std::string error;
    ASSERT_TRUE(eng::readPath(rt->world, "Rodaz/Model/Animator.state", state, error)) << error;
    bool named = false;
    for (auto& l : out.labels)
        named |= l.text == "Rodaz  " + state.get<std::string>();
    EXPECT_TRUE(named);

    // A trigger volume is lit while something overlaps it: Rodaz's reach over a soldier's.
    on = {};
    on.colliders = true;
    auto litLines = [&] {
        fe::gatherOverlays(scene, on, nullptr, 16.0f / 9, out);
        return std::count_if(out.lines.begin(), out.lines.end(), [](auto& l) { return l.width > 2; });
    };
    eng::GameObject* rodaz = scene.find("Rodaz");
    ASSERT_NE(rodaz, nullptr);
    eng::GameObject* soldier = scene.find("GoodSoldier1");
    ASSERT_NE(soldier, nullptr);
    rodaz->setPosition({200, 0, 200});
    for (int i = 0; i < 3; ++i)
        rt->world.step(1.0f / 60);
    const auto far = litLines();
    rodaz->setPosition(soldier->position());
    rt->world.step(1.0f / 60);
    EXPECT_GT(litLines(), far);

    // The selection is outlined, whatever the overlays.
    fe::gatherOverlays(scene, {}, rodaz, 16.0f / 9, out);
    EXPECT_FALSE(out.lines.empty());
}

#else
TEST(Workbench, NeedsTheWindow) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
