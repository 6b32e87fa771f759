// The window's input reaches the game only through the engine's own paths: a thumb or the keys
// move the stick, a tap clicks a button, swipes turn pages, Space or a tap moves the dialogue
// on, touches reach Input, and a playing advert takes every tap for itself. Taps and keys go by
// the picture on screen, which the window builds once a frame after the world steps (`shown`).
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include "app/Runtime.h"
#include "engine/content/StateDump.h"
#include "engine/content/Words.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessValues.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/media/PathMover.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Joystick.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/input/InputMapper.h"
#include "frontend/platform/KeyNames.h"
#include "tests/support/Level1Window.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

using eng::Vec2;
using fe::PointerPhase;

namespace {

struct InputTest : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<fe::InputMapper> input;
    pic::Picture shown;
    eng::Joystick* stick = nullptr;
    eng::PathMover* mover = nullptr;
    eng::Carousel* pages = nullptr;
    eng::Flowchart* talk = nullptr;

    void SetUp() override { open({1280, 720}); }
    void open(Vec2 screen) {
        std::string error;
        rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("FrontendControls", error)) << error;
        input = std::make_unique<fe::InputMapper>(rt->world);
        input->setScreen(screen);
        frame();
        auto& s = rt->world.scene();
        stick = s.find("Canvas/Stick")->getComponent<eng::Joystick>();
        mover = s.find("Mover")->getComponent<eng::PathMover>();
        pages = s.find("Canvas/Pages")->getComponent<eng::Carousel>();
        talk = s.find("Talk")->getComponent<eng::Flowchart>();
    }
    void frame() {
        input->beforeFrame(shown);
        rt->world.step(1.0f / 60);
        look();
    }
    /// The picture again, after a change made without a step.
    void look() { shown = pic::buildPicture(rt->world, input->screen()); }
    /// A point given in engine pixels (origin bottom left), sent as the window reports it.
    void mouse(PointerPhase phase, Vec2 engine, int pointer = -1) {
        input->pointer(shown, phase, pointer, {engine.x, input->screen().y - engine.y});
    }
    void tap(Vec2 engine) {
        mouse(PointerPhase::Down, engine);
        mouse(PointerPhase::Up, engine);
    }
};

TEST_F(InputTest, AThumbDragsTheStickWhichFollowsItPastTheRim) {
    // At full size the stick's centre is (150, 150) and its reach 80 px; at half size both halve.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{640, 360}}) {
        open(screen);
        // The factor is 1 on the wide screen and 0.5 on the half-size one; scaling every point by
        // it must give the same stick values on both.
        const float k = screen.x / 1280;
        mouse(PointerPhase::Down, Vec2{150, 150} * k);
        // 40 pixels right of the centre, out of a reach of 80, is half deflection.
        mouse(PointerPhase::Move, Vec2{190, 150} * k);
        EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3) << screen.x;
        EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3);
        mouse(PointerPhase::Move, Vec2{150, 450} * k); // far above: full up, the centre dragged along
        EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3);
        // Checked before the dereference below, as the origin is optional and exists just while a
        // thumb holds the stick.
        ASSERT_TRUE(input->stickOrigin(*stick));
        // The thumb is at 450 and the centre trails it by the reach of 80, which gives 370, up
        // from 150.
        EXPECT_NEAR(input->stickOrigin(*stick)->y, 370 * k, 1e-2);
        // 40 below the dragged centre reads as -0.5. Had the centre stayed at 150, height 330
        // would still be 180 above it and read as full up.
        mouse(PointerPhase::Move, Vec2{150, 370 - 40} * k); // back down answers at once
        EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-3);
        frame();
        EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-3) << "a held thumb keeps its place across frames";
        mouse(PointerPhase::Up, Vec2{150, 330} * k);
        // Compared exactly, not nearly: letting go sets the stick to zero at once, with no frame
        // needed.
        EXPECT_EQ(stick->Horizontal(), 0.0f);
        EXPECT_EQ(stick->Vertical(), 0.0f);
        EXPECT_FALSE(input->stickOrigin(*stick));
    }
}

TEST_F(InputTest, KeysPushTheStickUnlessAThumbHoldsIt) {
    struct Case {
        std::vector<const char*> keys;
        float h, v;
    } cases[] = {{{"D"}, 1, 0},          {{"LeftArrow"}, -1, 0},         {{"W"}, 0, 1},
                 {{"DownArrow"}, 0, -1}, {{"W", "D"}, 0.7071f, 0.7071f}, {{"A", "D"}, 0, 0}};
    for (const Case& c : cases) {
        for (auto* k : c.keys)
            input->keyDown(shown, k);
        frame();
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-3) << c.keys[0];
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-3) << c.keys[0];
        for (auto* k : c.keys)
            input->keyUp(shown, k);
        frame();
        EXPECT_EQ(stick->Horizontal(), 0.0f) << "released keys let go of the stick";
    }
    // The engine sees the keys too (the store screens read A and D themselves).
    input->keyDown(shown, "A");
    EXPECT_TRUE(rt->world.input().keyPressed("A"));
    EXPECT_TRUE(rt->world.input().keyHeld("A"));
    mouse(PointerPhase::Down, {150, 150});
    mouse(PointerPhase::Move, {150, 190});
    frame();
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3);
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "the thumb wins over the A key";
    EXPECT_FALSE(rt->world.input().keyPressed("A")) << "a key press lasts one frame";
    EXPECT_TRUE(rt->world.input().keyHeld("A"));
}

TEST_F(InputTest, KeysMoveNoStickThatIsNotOnScreen) {
    // Held keys let go of the stick when it goes, and move nothing while it is gone. (Each
    // change made here between frames is looked at, as a change within a step would be.)
    auto canvas = [&](bool on) {
        rt->world.scene().find("Canvas")->setActive(on);
        look();
    };
    input->keyDown(shown, "W");
    frame();
    ASSERT_NEAR(stick->Vertical(), 1, 1e-3);
    canvas(false);
    frame();
    canvas(true);
    EXPECT_EQ(stick->Vertical(), 0.0f) << "a hidden stick is let go";
    canvas(false);
    input->keyUp(shown, "W");
    input->keyDown(shown, "D");
    frame();
    canvas(true);
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "a key pressed while the stick is hidden moves nothing";
    frame();
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-3) << "shown again, the held key pushes it";
}

TEST_F(InputTest, TapsAndKeysGoByThePictureOnScreen) {
    auto canvas = [&](bool on) { rt->world.scene().find("Canvas")->setActive(on); };
    // Shown again after the picture on screen was built without it: nothing of it is reached yet.
    canvas(false);
    look();
    canvas(true);
    tap({1180, 100});
    EXPECT_FALSE(mover->isPlaying()) << "the button is not in the picture on screen";
    input->keyDown(shown, "W");
    input->beforeFrame(shown);
    EXPECT_EQ(stick->Vertical(), 0.0f) << "nor is the stick";
    input->keyUp(shown, "W");
    // Once a picture shows it, it is.
    look();
    tap({1180, 100});
    EXPECT_TRUE(mover->isPlaying());
    mover->Stop();
    // Hidden since the picture was built (a press earlier in the same frame): no click.
    rt->world.scene().find("Canvas/Go")->setActive(false);
    tap({1180, 100});
    input->keyDown(shown, "1");
    EXPECT_FALSE(mover->isPlaying()) << "a button hidden since takes no click";
    // Input only reads the picture it is given: it is the same after as before.
    const size_t elements = shown.elements.size();
    mouse(PointerPhase::Down, {900, 600});
    mouse(PointerPhase::Up, {900, 600});
    EXPECT_EQ(shown.elements.size(), elements);
}

TEST_F(InputTest, ButtonsClickOnReleaseInsideOrByTheirNumberKey) {
    mouse(PointerPhase::Down, {1180, 100});
    EXPECT_FALSE(mover->isPlaying()) << "a press alone does not click";
    mouse(PointerPhase::Move, {900, 400});
    mouse(PointerPhase::Up, {900, 400});
    EXPECT_FALSE(mover->isPlaying()) << "sliding off the button cancels the click";

    tap({1180, 100});
    EXPECT_TRUE(mover->isPlaying());

    mover->Stop();
    ASSERT_EQ(fe::InputMapper::numberedButtons(shown).size(), 1u);
    input->keyDown(shown, "1");
    EXPECT_TRUE(mover->isPlaying());

    mover->Stop();
    rt->world.scene().find("Canvas/Go")->setActive(false);
    look();
    tap({1180, 100});
    input->keyDown(shown, "1");
    EXPECT_FALSE(mover->isPlaying()) << "a hidden button takes no clicks";
}

TEST_F(InputTest, TouchesReachTheEngineWithEveryPhaseEvenWhenQuick) {
    auto& touches = rt->world.input().touches;
    mouse(PointerPhase::Down, {700, 300});
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(touches[0].position, (Vec2{700, 300})) << "origin bottom left, like the engine";
    frame();
    mouse(PointerPhase::Move, {760, 300});
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Moved);
    mouse(PointerPhase::Down, {100, 600}, 7); // a second finger
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].fingerId, 1);
    mouse(PointerPhase::Up, {800, 300});
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, (Vec2{800, 300}));
    frame();
    ASSERT_EQ(touches.size(), 1u);

    // A tap that begins and ends between two frames still shows the game its beginning.
    touches.clear();
    mouse(PointerPhase::Down, {200, 200}, 3);
    mouse(PointerPhase::Up, {260, 200}, 3);
    input->beforeFrame(shown);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
    rt->world.step(1.0f / 60);
    input->beforeFrame(shown);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, (Vec2{260, 200}));
}

TEST_F(InputTest, SwipesAndEdgeTapsTurnTheCarouselsPages) {
    // The height stays at 570 throughout, so only the horizontal travel decides what happens.
    auto swipe = [&](float from, float to) {
        mouse(PointerPhase::Down, {from, 570});
        mouse(PointerPhase::Move, {to, 570});
        mouse(PointerPhase::Up, {to, 570});
    };
    swipe(700, 600); // leftward past the swipe distance: the next page
    EXPECT_EQ(pages->currentPage(), 1);
    // 30 pixels do not count as a swipe where the 100 above did, and the release at 610 is between
    // the two arrows, so the page stays.
    swipe(640, 610); // too short, and not at an edge
    EXPECT_EQ(pages->currentPage(), 1);
    swipe(600, 700);
    EXPECT_EQ(pages->currentPage(), 0);
    swipe(600, 700);
    EXPECT_EQ(pages->currentPage(), 0) << "the first page stays first";
    tap({920, 570}); // the right-hand arrow
    // From page 0 the first two taps reach page 2; the third finds no page after it and leaves the
    // carousel there.
    tap({920, 570});
    tap({920, 570});
    EXPECT_EQ(pages->currentPage(), 2);
    tap({360, 570});
    EXPECT_EQ(pages->currentPage(), 1);
}

TEST_F(InputTest, SpaceOrATapBesideTheControlsMovesTheDialogueOn) {
    ASSERT_TRUE(talk->isRunning());
    ASSERT_EQ(talk->currentLine()->index, 0u);
    // Just opened, it takes nothing yet: taps meant for the fight may still be coming.
    input->keyDown(shown, "Space");
    input->keyUp(shown, "Space");
    tap(fe::dialogueBoxRect(input->screen()).min + Vec2{20, 20});
    EXPECT_EQ(talk->currentLine()->index, 0u);
    while (rt->world.time().realtime - talk->openedAt() < eng::Flowchart::kSettleSeconds)
        frame();
    input->keyDown(shown, "Space");
    ASSERT_TRUE(talk->currentLine());
    EXPECT_EQ(talk->currentLine()->index, 1u);
    tap({1180, 100}); // on a button: that is the button's
    EXPECT_EQ(talk->currentLine()->index, 1u);
    tap(fe::dialogueBoxRect(input->screen()).min + Vec2{20, 20});
    EXPECT_FALSE(talk->isRunning());
    EXPECT_TRUE(talk->GetBooleanVariable("Talked"));
}

struct ShowWatch : eng::AdsShowListener {
    // Empty until the show completes, which lets a test tell a show still running from one that
    // ended as skipped.
    std::optional<eng::AdsCompletion> ended;
    int clicks = 0;
    void onShowFailure(std::string_view, eng::AdsError, std::string_view) override {}
    void onShowStart(std::string_view) override {}
    void onShowClick(std::string_view) override { ++clicks; }
    void onShowComplete(std::string_view, eng::AdsCompletion s) override { ended = s; }
};

TEST_F(InputTest, APlayingAdvertTakesEveryTapAndSkipEndsIt) {
    eng::SimulatedAds ads({0.0, 0.0, 5.0});
    rt->world.setAds(&ads);
    ShowWatch watch;
    ads.initialize("test", true, nullptr);
    ads.update(0.1);
    ads.load("Rewarded_Android", nullptr);
    ads.update(0.2);
    ads.show("Rewarded_Android", &watch);
    ads.update(0.3);
    ASSERT_TRUE(ads.currentShow());

    tap({1180, 100});
    input->keyDown(shown, "1");
    input->keyDown(shown, "Space");
    EXPECT_FALSE(mover->isPlaying()) << "the game's button lies under the advert";
    EXPECT_EQ(talk->currentLine()->index, 0u);
    EXPECT_TRUE(rt->world.input().touches.empty());
    ads.update(0.4);
    EXPECT_EQ(watch.clicks, 1) << "a tap on the advert is a click on it";

    fe::Rect skip = fe::adSkipRect(input->screen());
    tap((skip.min + skip.max) * 0.5f);
    ads.update(0.5);
    ASSERT_TRUE(watch.ended);
    EXPECT_EQ(*watch.ended, eng::AdsCompletion::Skipped);
    EXPECT_FALSE(ads.currentShow());
    rt->world.setAds(nullptr);
    look();

    tap({1180, 100});
    EXPECT_TRUE(mover->isPlaying()) << "with the advert gone the game has its taps back";
}

TEST_F(InputTest, LosingFocusLetsGoOfKeysAndThumbs) {
    input->keyDown(shown, "W");
    mouse(PointerPhase::Down, {150, 150});
    mouse(PointerPhase::Move, {190, 150});
    input->releaseAll(shown);
    frame();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    EXPECT_FALSE(rt->world.input().keyHeld("W"));
    input->beforeFrame(shown);
    ASSERT_EQ(rt->world.input().touches.size(), 1u);
    EXPECT_EQ(rt->world.input().touches[0].phase, eng::TouchPhase::Canceled)
        << "a lifted finger is cancelled, not ended";
}

TEST(KeyedButtons, EscapePausesALevelAndResumesIt) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl3", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    pic::Picture shown;
    auto frame = [&] {
        input.beforeFrame(shown);
        rt->world.step(1.0f / 60);
        shown = pic::buildPicture(rt->world, input.screen());
    };
    frame();
    ASSERT_EQ(rt->world.time().timeScale, 1.0f);
    for (float expected : {0.0f, 1.0f, 0.0f}) {
        input.keyDown(shown, "Escape");
        input.keyUp(shown, "Escape");
        frame();
        EXPECT_EQ(rt->world.time().timeScale, expected);
    }
}

// Level 1's opening tour skipped with its key: one press reaches the Skip alone. Pressed again,
// or reported twice without its release, the key reaches nothing in play (before, the number
// that skipped the tour was the pause button's once the tour was gone, and opened its menu).
TEST(KeyedButtons, OnePressSkipsTheTourAndReachesNothingElse) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error)) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl1", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    pic::Picture shown;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            input.beforeFrame(shown);
            rt->world.step(1.0f / 60);
            shown = pic::buildPicture(rt->world, input.screen());
        }
    };
    frames(30);
    eng::GameObject* tour = rt->world.scene().find("TourCamera");
    eng::GameObject* menu = rt->world.scene().find("LevelPanel/PauseMenu");
    ASSERT_TRUE(tour->activeInHierarchy());
    // The key its corner shows.
    const pic::Element* skip = shown.elementOf(
        *rt->world.scene().find("LevelPanel/CinematicCanvas/SkipButton")->getComponent<eng::Widget>());
    ASSERT_TRUE(skip && skip->keyReachable());
    const std::string skipKey = !skip->key.empty() ? skip->key : std::to_string(skip->number);
    input.keyDown(shown, skipKey);
    frames(1);
    EXPECT_FALSE(tour->activeInHierarchy()) << "skipped";
    input.keyDown(shown, skipKey); // the same press reported again
    frames(10);
    EXPECT_FALSE(menu->activeInHierarchy()) << "no pause menu";
    input.keyUp(shown, skipKey);
    frames(10);
    for (int press = 0; press < 2; ++press) { // and pressed again, the tour gone
        input.keyDown(shown, skipKey);
        input.keyUp(shown, skipKey);
        frames(5);
        EXPECT_FALSE(menu->activeInHierarchy()) << "no pause menu";
        EXPECT_EQ(rt->world.time().timeScale, 1.0f);
        EXPECT_FALSE(rt->ads.currentShow()) << "no advert";
    }
    eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
}

/// Level 1 with the tour seen, the heroine struck down: its death screen shows over the controls.
struct DeathScreenKeys : eng::testkit::Level1Window {
    void SetUp() override {
        Level1Window::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        eng::GameObject* rodaz = rt->world.scene().find("Rodaz");
        ASSERT_TRUE(eng::writePath(rt->world, "Rodaz/PlayerAttributes.AmountHealth", 0.1, error)) << error;
        ASSERT_TRUE(eng::Button::invoke(*rodaz, "PlayerAttributes.TakeDamageFromBoss", 0, &error)) << error;
        frames(30);
        ASSERT_TRUE(rt->world.scene().find("DeathScreen/DeathCanvas")->activeInHierarchy());
    }
    /// The number key that reaches the button labelled `label`, or "" when none does.
    std::string keyOf(const std::string& label) {
        auto buttons = fe::InputMapper::numberedButtons(shown);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] && rt->world.words()->show(buttons[i]->label) == label)
                return std::to_string(i + 1);
        return "";
    }
};

TEST_F(DeathScreenKeys, NumberKeysReachTheDeathScreenAndNeverTheControlsUnderIt) {
    eng::GameObject* controls = rt->world.scene().find("LevelPanel/NormalCanvas");
    for (eng::Button* b : fe::InputMapper::numberedButtons(shown)) {
        ASSERT_TRUE(b);
        for (const eng::GameObject* p = &b->gameObject(); p; p = p->parent())
            EXPECT_NE(p, controls) << b->gameObject().path() << " lies under the death screen";
    }
    EXPECT_NE(keyOf("Watch advert"), "");
    const std::string giveUp = keyOf("Give up");
    ASSERT_NE(giveUp, "");

    // A tap where the strike button is drawn lands on the death screen, not on the strike.
    auto* strike =
        rt->world.scene().find("LevelPanel/NormalCanvas/AttackButton")->getComponent<eng::Button>();
    eng::Vec2 at = strike->screenCenter(input->screen());
    EXPECT_EQ(shown.tapTarget(at), nullptr);
    input->pointer(shown, fe::PointerPhase::Down, -1, {at.x, input->screen().y - at.y});
    EXPECT_FALSE(input->isHeld(*strike));
    input->pointer(shown, fe::PointerPhase::Up, -1, {at.x, input->screen().y - at.y});

    input->keyDown(shown, giveUp);
    input->keyUp(shown, giveUp);
    frames(10);
    EXPECT_EQ(rt->world.sceneName(), "NewMainMenu") << "the key gave up";
}

TEST_F(DeathScreenKeys, TheAdvertKeyRevivesHer) {
    const std::string advert = keyOf("Watch advert");
    ASSERT_NE(advert, "");
    input->keyDown(shown, advert);
    input->keyUp(shown, advert);
    // Whether an advert plays first or not, watching it to the end revives her.
    for (int i = 0; i < 400 && rt->world.scene().find("DeathScreen/DeathCanvas")->activeInHierarchy(); ++i) {
        if (rt->ads.currentShow()) rt->ads.finishShow(eng::AdsCompletion::Completed);
        frames(1);
    }
    EXPECT_FALSE(rt->world.scene().find("DeathScreen/DeathCanvas")->activeInHierarchy());
    EXPECT_EQ(rt->world.sceneName(), "Lvl1");
}

TEST(KeyNames, SdlKeysGetTheEngineNames) {
    EXPECT_EQ(fe::engineKeyName(SDLK_a), "A");
    EXPECT_EQ(fe::engineKeyName(SDLK_d), "D");
    EXPECT_EQ(fe::engineKeyName(SDLK_7), "7");
    EXPECT_EQ(fe::engineKeyName(SDLK_SPACE), "Space");
    EXPECT_EQ(fe::engineKeyName(SDLK_ESCAPE), "Escape");
    EXPECT_EQ(fe::engineKeyName(SDLK_LEFT), "LeftArrow");
    EXPECT_EQ(fe::engineKeyName(SDLK_RETURN), "Return");
    EXPECT_EQ(fe::engineKeyName(SDLK_F6), "");
    EXPECT_EQ(fe::engineKeyName(SDLK_F5), "F5") << "the editor's play from here";
    EXPECT_TRUE(fe::windowsOwnKey("F5"));
}

// A scenario's or a replay's key is refused unless the window can send it: the two lists agree.
TEST(KeyNames, EveryKeyTheWindowSendsIsOneTheGameKnows) {
    int named = 0;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        for (int key : {code, int(SDL_SCANCODE_TO_KEYCODE(code))}) {
            const std::string name = fe::engineKeyName(key);
            if (name.empty() || fe::windowsOwnKey(name)) continue;
            EXPECT_TRUE(eng::isKeyName(name)) << name;
            ++named;
        }
    EXPECT_GE(named, 26 + 10 + 13);
    EXPECT_FALSE(eng::isKeyName("Spcae"));
    EXPECT_FALSE(eng::isKeyName("F11")) << "the window's own keys never reach the game";
    EXPECT_FALSE(eng::isKeyName("a")) << "names are the window's: capitals";
}

} // namespace

#else
// Keeps a named, skipped test in builds without a window, so the absence shows in the test report.
TEST(Frontend, Input) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
