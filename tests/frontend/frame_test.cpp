// The window's frame without any display: a platform of our own hands it events and takes its
// plans. Each run() steps the world, takes the player's input against the picture on screen and
// hands over one plan; the same frames run with the drawing apart and on the caller (as in a
// browser, which has one thread); the level cards' thumbnails are drawn from views collected on
// the game thread, and no game object is touched where the drawing happens.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <imgui.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/core/GameThread.h"
#include "engine/media/PathMover.h"
#include "frontend/frame/Frame.h"
#include "frontend/frame/FramePlan.h"
#include "frontend/hud/Brush.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/view/SceneView.h"
#include "game/DataRules.h"
#include "tests/support/HeadlessPlatform.h"

namespace fs = std::filesystem;

namespace {

using Headless = eng::testkit::HeadlessPlatform;

std::unique_ptr<app::Runtime> runtime(const std::string& dataDir, const std::string& scene) {
    std::string error;
    auto rt = app::Runtime::create({dataDir, ":memory:", 1}, error);
    EXPECT_TRUE(rt) << error;
    if (rt) {
        EXPECT_TRUE(rt->world.loadSceneNow(scene, error)) << error;
    }
    return rt;
}

const std::string kFixtures = std::string(RODAZ_TEST_DIR) + "/frontend/data";

TEST(Frame, EachRunStepsTheWorldTakesInputAndHandsOverOnePlanWithOrWithoutADrawingThread) {
    for (bool apart : {true, false}) {
        SCOPED_TRACE(apart ? "drawing apart" : "drawing on the caller");
        auto rt = runtime(kFixtures, "FrontendControls");
        ASSERT_TRUE(rt);
        Headless platform(apart);
        fe::FrameOptions options;
        options.uncapped = true; // every frame is drawn, even one like the last
        const size_t touchedBefore = eng::game_thread::violations();
        {
            fe::Frame frame(rt->world, platform, options);
            auto* mover = rt->world.scene().find("Mover")->getComponent<eng::PathMover>();
            const int64_t stepped = rt->world.time().frameCount;
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
            EXPECT_EQ(rt->world.time().frameCount, stepped + 1) << "one step a frame";
            EXPECT_FALSE(frame.picture().elements.empty()) << "the frame's picture was built";
            // A tap on the button drawn bottom right (engine (1180, 100)) reaches the game in the
            // next frame, through the picture that frame was drawn from.
            platform.events.push_back([](fe::PlatformEvents& to) {
                to.pointer(fe::PointerPhase::Down, -1, {1180, 620});
                to.pointer(fe::PointerPhase::Up, -1, {1180, 620});
            });
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
            EXPECT_TRUE(mover->isPlaying()) << "the tap clicked the button";
            // F1 is the window's own: the workbench opens, and the game keeps its frames.
            platform.events.push_back([](fe::PlatformEvents& to) { to.key("F1", true, false); });
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
            EXPECT_FALSE(rt->world.input().keyHeld("F1"));
            // Closing the window ends the frames.
            platform.events.push_back([](fe::PlatformEvents& to) { to.quit(); });
            EXPECT_EQ(frame.run(), fe::Frame::Outcome::Done);
            frame.finishDrawing();
            EXPECT_EQ(frame.framesRun(), 5);
            EXPECT_EQ(platform.drawn, 5) << "one plan a frame";
            EXPECT_EQ(platform.polls, 6) << "the events looked at once a frame, never waited for";
        }
        EXPECT_GE(platform.uploads, 1) << "the type's texture was made where the drawing is";
        std::lock_guard lock(platform.mutex);
        ASSERT_EQ(platform.drawingThreads.size(), 1u);
        EXPECT_EQ(*platform.drawingThreads.begin() == std::this_thread::get_id(), !apart);
        EXPECT_EQ(eng::game_thread::violations(), touchedBefore) << "no game object on the drawing thread";
    }
}

TEST(Frame, LevelCardsAreOpenedOnTheGameThreadAndOnlyDrawnApart) {
    auto rt = runtime(RODAZ_DATA_DIR, "NewLevelSelection");
    ASSERT_TRUE(rt);
    Headless platform(true);
    fe::FrameOptions options;
    int opened = 0;
    const std::thread::id game = std::this_thread::get_id();
    options.openScene = [&](const std::string& scene) -> std::shared_ptr<eng::World> {
        EXPECT_EQ(std::this_thread::get_id(), game) << "a card's scene opens on the game thread";
        ++opened;
        std::string why;
        std::shared_ptr<app::Runtime> apart = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, why);
        if (!apart || !apart->world.loadSceneNow(scene, why)) return nullptr;
        return {apart, &apart->world};
    };
    const size_t touchedBefore = eng::game_thread::violations();
    {
        fe::Frame frame(rt->world, platform, options);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
    }
    EXPECT_GE(opened, 1);
    EXPECT_EQ(platform.thumbnails, opened) << "each card's view drawn into a texture of its own";
    EXPECT_GT(platform.thumbnailSolids, 10u) << "the level's figures came along";
    std::lock_guard lock(platform.mutex);
    EXPECT_FALSE(platform.drawingThreads.count(game));
    EXPECT_EQ(eng::game_thread::violations(), touchedBefore) << "no game object on the drawing thread";
}

TEST(Frame, AScreenshotRunStopsAfterItsFramesWithTheFile) {
    auto rt = runtime(kFixtures, "FrontendControls");
    ASSERT_TRUE(rt);
    Headless platform(false);
    fe::FrameOptions options;
    const fs::path png = fs::temp_directory_path() / ("rodaz_frame_" + std::to_string(::getpid()) + ".png");
    options.screenshot = png.string();
    options.frames = 3;
    fe::Frame frame(rt->world, platform, options);
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Going);
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Going);
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Done);
    fe::Screenshot back;
    ASSERT_TRUE(fe::readPng(png.string(), back));
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 720);
    fs::remove(png);
}

TEST(Frame, AnUnknownOverlayFailsWithItsName) {
    auto rt = runtime(kFixtures, "FrontendControls");
    ASSERT_TRUE(rt);
    Headless platform(false);
    fe::FrameOptions options;
    options.overlays = "colliders,ghosts";
    fe::Frame frame(rt->world, platform, options);
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Failed);
    EXPECT_NE(frame.message().find("'ghosts'"), std::string::npos) << frame.message();
}

bool shows(const pic::Picture& p, const std::string& name) {
    for (const pic::Figure& f : p.figures)
        if (f.object && f.object->name() == name) return true;
    return false;
}

// `rodaz edit`: the frame shows the edit and steps no world; the editor's keys change the edit
// and undo; F5 plays the edit in the playing world and comes back; a close over edits not saved
// is asked twice.
TEST(Frame, TheEditorsFramesStepNothingAndF5PlaysTheEditFromHere) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    Headless platform(false);
    fe::FrameOptions options;
    options.edit.scene = "Lvl1";
    options.edit.select = "Bilu";
    options.edit.addRules = [](eng::ContentLibrary& c) { game::addDataRules(c); };
    options.edit.playing = &rt->content;
    fe::Frame frame(rt->world, platform, options);
    auto press = [&](std::vector<std::string> keys) {
        platform.events.push_back([keys](fe::PlatformEvents& to) {
            for (auto& k : keys)
                to.key(k, true, false);
            for (auto& k : keys)
                to.key(k, false, false);
        });
        return frame.run();
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going) << frame.message();
    EXPECT_FALSE(rt->world.hasScene()) << "nothing plays while the edit is shown";
    EXPECT_TRUE(shows(frame.picture(), "Bilu")) << "the picture is the edit's";
    EXPECT_GT(platform.marksDrawn, 0) << "the selection's handles are drawn over the level";
    // Delete removes him; Ctrl+Z brings him back.
    press({"Delete"});
    frame.run();
    EXPECT_FALSE(shows(frame.picture(), "Bilu"));
    press({"LeftControl", "Z"});
    frame.run();
    EXPECT_TRUE(shows(frame.picture(), "Bilu"));
    press({"LeftControl", "Y"}); // and Ctrl+Y takes him away again
    frame.run();
    EXPECT_FALSE(shows(frame.picture(), "Bilu"));
    // F5: the edit plays (without him) in the playing world, stepped a frame a frame.
    press({"F5"});
    ASSERT_TRUE(rt->world.hasScene());
    EXPECT_EQ(rt->world.sceneName(), "Lvl1");
    EXPECT_EQ(rt->world.scene().find("Bilu"), nullptr) << "the edit, not the file, plays";
    const int64_t at = rt->world.time().frameCount;
    frame.run();
    frame.run();
    EXPECT_EQ(rt->world.time().frameCount, at + 2);
    EXPECT_FALSE(rt->world.input().keyHeld("F5")) << "the editor's key never reaches the game";
    // F5 again: back in the edit, as it was, and the level stands still.
    press({"F5"});
    const int64_t stood = rt->world.time().frameCount;
    frame.run();
    EXPECT_EQ(rt->world.time().frameCount, stood);
    EXPECT_FALSE(shows(frame.picture(), "Bilu"));
    // The playing world has the file back: the edit it played is not left behind in it.
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
    EXPECT_NE(rt->world.scene().find("Bilu"), nullptr);
    // The edit is not saved: the first close says so, the second closes.
    platform.events.push_back([](fe::PlatformEvents& to) { to.quit(); });
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Going);
    platform.events.push_back([](fe::PlatformEvents& to) { to.quit(); });
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Done);
    frame.finishDrawing();
}

TEST(Frame, AnEditOfASceneThatIsNotThereFailsWithItsFile) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    Headless platform(false);
    fe::FrameOptions options;
    options.edit.scene = "Nowhere";
    fe::Frame frame(rt->world, platform, options);
    EXPECT_EQ(frame.run(), fe::Frame::Outcome::Failed);
    EXPECT_NE(frame.message().find("Nowhere.json"), std::string::npos) << frame.message();
}

// The frame driven without a display: the platform says the player left, or the phone stands
// upright, and the level is on its own pause menu; coming back leaves it there.
TEST(Frame, LeavingALevelOrTurningThePhoneUprightPausesItOnItsPauseMenu) {
    for (bool upright : {false, true}) {
        SCOPED_TRACE(upright ? "upright" : "away");
        auto rt = runtime(RODAZ_DATA_DIR, "Lvl3");
        ASSERT_TRUE(rt);
        Headless platform(false);
        fe::Frame frame(rt->world, platform, fe::FrameOptions{});
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
        eng::GameObject* menu = rt->world.scene().find("LevelPanel/PauseMenu");
        ASSERT_FALSE(menu->activeInHierarchy());
        if (upright)
            platform.shape = {1170, 2532, 1170, 2532, 3, {0, 0, 141, 102}};
        else
            platform.events.push_back([](fe::PlatformEvents& to) { to.away(true); });
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
        EXPECT_TRUE(menu->activeInHierarchy());
        EXPECT_EQ(rt->world.time().timeScale, 0.0f);
        EXPECT_EQ(frame.picture().portrait, upright);
        // Back: the pause menu waits for the player's own choice.
        if (upright)
            platform.shape = {2532, 1170, 2532, 1170, 3, {141, 141, 0, 63}};
        else
            platform.events.push_back([](fe::PlatformEvents& to) { to.away(false); });
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
        EXPECT_TRUE(menu->activeInHierarchy());
        EXPECT_EQ(rt->world.time().timeScale, 0.0f);
        frame.finishDrawing();
    }
}

/// What the HUD wrote in one frame.
struct Written {
    std::set<std::string> texts;
    Written() {
        fe::Brush::shown = [this](std::string_view s) { texts.emplace(s); };
    }
    ~Written() { fe::Brush::shown = nullptr; }
    bool has(const std::string& s) const { return texts.count(s) > 0; }
};

// A phone's player has no keys to press: the buttons' key badges, the settings' F11 and the keys'
// focus show only once a key is pressed, and go as soon as a finger touches the screen; a
// desktop's shows them from the start. The mouse changes nothing.
TEST(Frame, KeyBadgesAndTheFocusShowOnlyWhileKeysOrAPadAreInUse) {
    enum Event { Start, Key, Finger, Mouse, Pad };
    struct Step {
        Event event;
        bool keys, focus; // shown after it
    };
    struct Case {
        bool keyboard;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {false,
         {{Start, false, false},
          {Mouse, false, false},
          {Key, true, true},
          {Finger, false, false},
          {Mouse, false, false},
          {Key, true, true}}},
        {true, {{Start, true, true}, {Mouse, true, true}, {Finger, false, false}, {Key, true, true}}},
        // A pad moves the focus: it shows, the keys do not.
        {false, {{Start, false, false}, {Pad, false, true}, {Finger, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyboard ? "a desktop's" : "a phone's");
        auto rt = runtime(RODAZ_DATA_DIR, "NewMainMenu");
        ASSERT_TRUE(rt);
        Headless platform(false);
        platform.keyboard = c.keyboard;
        fe::FrameOptions options;
        options.uncapped = true;
        fe::Frame frame(rt->world, platform, options);
        ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
        // The settings open, so their F11 is on screen with the buttons' numbers.
        rt->world.scene().find("Settings")->setActive(true);
        bool first = true;
        for (auto [event, shown, focus] : c.steps) {
            SCOPED_TRACE(testing::Message() << "after event " << event);
            const eng::Vec2 blank{640, 700}; // nothing of the menu lies there
            platform.events.push_back([event, blank](fe::PlatformEvents& to) {
                if (event == Key) {
                    to.key("A", true, false);
                    to.key("A", false, false);
                } else if (event == Finger) {
                    to.pointer(fe::PointerPhase::Down, 0, blank);
                    to.pointer(fe::PointerPhase::Cancel, 0, blank);
                } else if (event == Mouse) {
                    to.pointer(fe::PointerPhase::Move, -1, blank);
                } else if (event == Pad) {
                    to.padButton("dpdown", true);
                    to.padButton("dpdown", false);
                }
            });
            Written written;
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
            EXPECT_EQ(frame.picture().keys, shown);
            EXPECT_EQ(frame.picture().focusShown, focus) << "the keys' and the pad's focus";
            if (first) {
                ASSERT_TRUE(written.has("Full screen")) << "the settings are open";
            }
            first = false;
            EXPECT_EQ(written.has("F11"), shown) << "the settings' key for full screen";
            EXPECT_EQ(written.has("Esc"), shown) << "the back button's key";
        }
        frame.finishDrawing();
    }
}

// Held upright, the card asks to turn the phone; only where the window can be widened does it say
// so too.
TEST(Frame, TheTurnCardAsksForAWiderWindowOnlyWhereOneCanBeMade) {
    for (bool resizes : {true, false}) {
        SCOPED_TRACE(resizes ? "a window" : "a phone's page");
        auto rt = runtime(RODAZ_DATA_DIR, "Lvl3");
        ASSERT_TRUE(rt);
        Headless platform(false);
        platform.windowResizes = resizes;
        platform.shape = {1170, 2532, 1170, 2532, 3, {0, 0, 141, 102}};
        fe::FrameOptions options;
        options.uncapped = true;
        fe::Frame frame(rt->world, platform, options);
        Written written;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(frame.run(), fe::Frame::Outcome::Going);
        ASSERT_TRUE(frame.picture().portrait);
        EXPECT_TRUE(written.has(rt->world.words()->say(fe::TurnCard::kTitle)));
        EXPECT_EQ(written.has(rt->world.words()->say(fe::TurnCard::kHint)), resizes);
        frame.finishDrawing();
    }
}

} // namespace

#else
TEST(Frontend, Frame) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
