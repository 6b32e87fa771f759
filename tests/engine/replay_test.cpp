// Player input recorded with its frames plays back to the same state; bad replay files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/content/EngineTypes.h"
#include "engine/content/PlayerInput.h"
#include "engine/media/PathMover.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/ui/Button.h"
#include "tests/support/FnSource.h"

using namespace eng;

namespace {

// A stick that walks a character, and a button that stops a mover on a loop of markers.
void fill(Scene& s) {
    auto* stick = s.createObject("Stick")->addComponent<Joystick>();
    GameObject* hero = s.createObject("Hero");
    hero->addComponent<CharacterMotor>()->joystick = stick;
    GameObject* a = s.createObject("A");
    GameObject* b = s.createObject("B");
    b->setLocalPosition({10, 0, 0});
    GameObject* mover = s.createObject("Mover");
    auto* pm = mover->addComponent<PathMover>();
    pm->markers = {a, b};
    pm->loop = true;
    auto* button = s.createObject("StopButton")->addComponent<Button>();
    button->target = mover;
    button->operation = "PathMover.Stop";
}

struct Session {
    World world;
    testkit::FnSource source;
    PlayerInput input{world, nullptr};
    Session() {
        registerEngineTypes();
        source.fill = fill;
        world.setSceneSource(&source);
        world.setBuildOrder({"R"});
        std::string err;
        world.loadSceneNow("R", err);
    }
};

} // namespace

TEST(Replay, RecordedInputPlaysBackToTheSameState) {
    Replay rec{"R", 1, 60, 0, {}};
    uint64_t recordedHash = 0;
    {
        Session run;
        run.input.record(&rec.actions);
        for (int f = 0; f < 300; ++f) {
            if (f == 10) run.input.stick(1, 0);
            if (f == 50) run.input.stick(0.3f, -0.7f);
            if (f == 90) run.input.stick(0, 0);
            if (f == 120) {
                EXPECT_TRUE(run.input.press("StopButton"));
            }
            run.world.step(1.0f / 60);
            ++rec.frames;
        }
        recordedHash = stateHash(run.world);
        EXPECT_FALSE(run.world.scene().find("Mover")->getComponent<PathMover>()->isPlaying());
    }
    ASSERT_EQ(rec.actions.size(), 4u);

    // Through a file and back.
    std::string path = ::testing::TempDir() + "replay_test.json", err;
    ASSERT_TRUE(rec.save(path, err)) << err;
    Replay loaded;
    ASSERT_TRUE(Replay::load(path, loaded, err)) << err;
    std::remove(path.c_str());

    Session again;
    EXPECT_EQ(playReplay(again.world, again.input, loaded), 0u);
    EXPECT_EQ(stateHash(again.world), recordedHash);

    // Without the input the run ends elsewhere: the hash sees the difference.
    Session idle;
    for (int f = 0; f < 300; ++f)
        idle.world.step(1.0f / 60);
    EXPECT_NE(stateHash(idle.world), recordedHash);
}

TEST(Replay, BadFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"[1]", "a replay is an object"},
        {R"({"seed": 1, "fps": 60, "frames": 1, "actions": []})", "\"scene\""},
        {R"({"scene": "R", "seed": 1, "fps": 0, "frames": 1, "actions": []})", "\"fps\""},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 1,
             "actions": [{"frame": 5, "kind": "press", "target": "B"}, {"frame": 2, "kind": "key", "target": "A"}]})",
         "frame order"},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 1,
             "actions": [{"frame": 0, "kind": "dance"}]})",
         "\"kind\""},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 1,
             "actions": [{"frame": 0, "kind": "stick", "axes": [1]}]})",
         "axes"},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 1000000000000000000, "actions": []})",
         "four hours"},
        {R"({"scene": "R", "seed": 1, "fps": 1, "frames": 14401, "actions": []})", "four hours"},
        // Played back, an action past the last frame would be dropped and counted as applied.
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 10,
             "actions": [{"frame": 9, "kind": "key", "target": "A"},
                         {"frame": 10, "kind": "key", "target": "A"}]})",
         "bad.json:3: action 1 is at frame 10, after the replay's last frame, 9"},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 0,
             "actions": [{"frame": 0, "kind": "press", "target": "B"}]})",
         "plays no frame"},
        {R"({"scene": "R", "seed": 1, "fps": 60, "frames": 10,
             "actions": [{"frame": 1, "kind": "key", "target": "Spcae"}]})",
         "bad.json:2: action 0: no key is named 'Spcae'"},
    };
    for (const Case& c : cases) {
        JsonDocument doc;
        std::string err;
        ASSERT_TRUE(parseJson(c.text, "bad.json", doc, &err)) << err;
        Replay r;
        EXPECT_FALSE(Replay::fromJson(doc, r, err)) << c.text;
        EXPECT_NE(err.find("bad.json:"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // Too deep to read at all: refused by the reader with the place.
    JsonDocument doc;
    std::string err;
    EXPECT_FALSE(
        parseJson("{\"scene\": \"R\",\n \"actions\": " + std::string(100000, '['), "deep.json", doc, &err));
    EXPECT_NE(err.find("deep.json:2:"), std::string::npos) << err;
    EXPECT_NE(err.find("nested deeper than"), std::string::npos) << err;
}
