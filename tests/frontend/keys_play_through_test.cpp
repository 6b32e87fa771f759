// Level 1 with keys alone, from the main menu to Bilu's and Flin's fall and on into the interlude:
// every press goes through the window's input as a key (the focus and Enter on the menus, the
// buttons' own keys in the fight, Space on the dialogues, W for the stick), as a player at a
// keyboard would, on the timings of the level's hand-written play-through. What the window's
// input passes on is recorded as the workbench's recorder records it; the recording kept beside
// this test plays back headless to the same state.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/content/Json.h"
#include "engine/content/PlayerInput.h"
#include "engine/content/StateDump.h"
#include "engine/core/ProcessValues.h"
#include "engine/services/Store.h"
#include "engine/ui/Widget.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/Picture.h"

namespace {

const std::string kScript = std::string(RODAZ_TEST_DIR) + "/scenarios/levels/lvl1/play_through.json";
const std::string kRecording = std::string(RODAZ_TEST_DIR) + "/frontend/data/replays/lvl1_keys_alone.json";
constexpr float kFps = 60; // the window plays a recording back at 60 frames a second
constexpr uint64_t kSeed = 1;

/// The keys a player presses for one step of the play-through (its dialogues are read with Space
/// as they come): down and up, or a held key.
struct KeyStep {
    uint64_t frame;
    std::string key; // "" until worked out from the picture: the key of the button at `button`
    std::string button;
    bool down = true, up = true;
};

std::vector<KeyStep> keysOfScript() {
    std::ifstream f(kScript);
    const eng::Json script = eng::Json::parse(f);
    std::vector<KeyStep> out;
    for (const eng::Json& s : script["steps"]) {
        const auto frame = static_cast<uint64_t>(std::llround(s["at"].get<double>() * kFps));
        if (s.contains("stick")) {
            const bool on = s["stick"][1].get<float>() > 0.5f;
            out.push_back({frame, "W", "", on, !on});
        } else if (s.contains("press")) {
            const std::string b = s["press"];
            if (b == "LevelPanel/NormalCanvas/BlockButton")
                out.push_back({frame, "L", "", true, false}); // held...
            else if (b == "LevelPanel/NormalCanvas/UnblockButton")
                out.push_back({frame, "L", "", false, true}); // ...and let go
            else
                out.push_back({frame, "", b});
        }
    }
    return out;
}

/// The key that reaches a button in the picture: Enter where the focus is on it, else the key
/// shown in its corner (its own, or its number).
std::string keyFor(const pic::Picture& shown, const std::string& path) {
    for (const pic::Element& e : shown.elements) {
        if (e.kind != pic::Element::Kind::Button || e.widget->gameObject().path() != path) continue;
        if (e.focused) return "Return";
        if (!e.key.empty()) return e.key;
        if (e.number > 0) return std::to_string(e.number);
    }
    return "";
}

struct Played {
    eng::Replay replay;
    uint64_t hash = 0;
    std::string scene;
    int level = 0;
};

/// Plays the script's steps as keys through the window's input, recording what it passes on.
Played playWithKeys() {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", kSeed}, error);
    EXPECT_TRUE(rt) << error;
    eng::ProcessValues::instance().resetAll(); // a new game, as the window starts one
    EXPECT_TRUE(rt->world.loadSceneNow("NewMainMenu", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    Played out;
    out.replay.scene = "NewMainMenu";
    out.replay.seed = kSeed;
    out.replay.fps = kFps;
    input.recordInto(&out.replay.actions);
    pic::Picture shown = pic::buildPicture(rt->world, input.layout());
    input.settleFocus(shown);
    const std::vector<KeyStep> steps = keysOfScript();
    const uint64_t last = steps.empty() ? 0 : steps.back().frame + static_cast<uint64_t>(12 * kFps);
    size_t next = 0;
    uint64_t nextSpace = 0;
    const uint64_t first = rt->world.time().frameCount;
    for (uint64_t frame = 0; frame <= last; ++frame) {
        for (; next < steps.size() && steps[next].frame <= frame; ++next) {
            KeyStep s = steps[next];
            if (s.key.empty()) s.key = keyFor(shown, s.button);
            EXPECT_NE(s.key, "") << s.button << " has no key at frame " << frame;
            if (s.key.empty()) continue;
            if (s.down) input.keyDown(shown, s.key);
            if (s.up) input.keyUp(shown, s.key);
        }
        // A dialogue: Space, as a reader does, a line every 0.4 s.
        if (shown.dialogue && frame >= nextSpace) {
            input.keyDown(shown, "Space");
            input.keyUp(shown, "Space");
            nextSpace = frame + static_cast<uint64_t>(0.4f * kFps);
        }
        input.beforeFrame(shown);
        rt->world.step(1.0f / kFps);
        shown = pic::buildPicture(rt->world, input.layout());
        input.settleFocus(shown);
    }
    out.replay.frames = rt->world.time().frameCount - first;
    out.hash = eng::stateHash(rt->world);
    out.scene = rt->world.sceneName();
    out.level = rt->world.store().getInt("Level");
    return out;
}

TEST(KeysPlayThrough, LevelOneWithKeysAloneReachesTheInterludeAndItsRecordingReplays) {
    const Played live = playWithKeys();
    EXPECT_EQ(live.level, 1) << "Bilu and Flin fell and level 1 is recorded";
    EXPECT_EQ(live.scene, "Lvl2") << "through the interlude into level 2";
    // Nothing but keys: every press of a button and every line moved on came of a key that frame.
    using K = eng::PlayerAction::Kind;
    uint64_t keyFrame = ~0ull;
    int pressed = 0;
    for (const eng::PlayerAction& a : live.replay.actions) {
        if (a.kind == K::Key) keyFrame = a.frame;
        if (a.kind == K::Press || a.kind == K::Hold || a.kind == K::Advance) {
            ++pressed;
            EXPECT_EQ(a.frame, keyFrame) << a.target << " at frame " << a.frame << " came of no key";
        }
        EXPECT_NE(a.kind, K::Advert) << "no advert was touched";
    }
    EXPECT_GT(pressed, 40);

    if (std::getenv("RODAZ_WRITE_RECORDINGS")) { // how the kept recording was made
        std::string error;
        ASSERT_TRUE(live.replay.save(kRecording, error)) << error;
    }
    eng::Replay kept;
    std::string error;
    ASSERT_TRUE(eng::Replay::load(kRecording, kept, error)) << error;
    EXPECT_EQ(kept.toJson(), live.replay.toJson()) << "the keys still make the recording kept";

    // The recording plays back headless, as `rodaz replay` plays it, to the same state.
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", kept.seed}, error);
    ASSERT_TRUE(rt) << error;
    eng::ProcessValues::instance().resetAll();
    ASSERT_TRUE(rt->world.loadSceneNow(kept.scene, error)) << error;
    eng::PlayerInput player(rt->world, &rt->ads);
    EXPECT_EQ(eng::playReplay(rt->world, player, kept), 0u) << "every recorded action applied";
    EXPECT_EQ(eng::stateHash(rt->world), live.hash);
    EXPECT_EQ(rt->world.store().getInt("Level"), 1);
}

} // namespace

#else
TEST(Frontend, KeysPlayThrough) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
