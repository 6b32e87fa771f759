// One blow, one answer: a blow that lands is one event from the game, one flash on the one
// struck and one sound; a blow that meets her raised guard is one event, one blue flash and one
// guard's sound of its own. The flash and the sound follow the same event, so they never
// disagree, and listening changes nothing in the game. A tap on a menu's button is one event
// from the button and one click.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <optional>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/input/InputMapper.h"
#include "frontend/picture/EventLog.h"
#include "frontend/picture/Feedback.h"
#include "frontend/picture/Picture.h"
#include "frontend/sound/SoundCues.h"

namespace {

namespace ev = game::events;

/// Bilu's arena, watched frame by frame as the window does: events, picture, flashes, sounds.
struct OneFrame {
    size_t landed = 0, blocked = 0;
    std::vector<pic::Hit> flashes; // the hits flashing that landed this frame (age 0)
    std::vector<fe::SoundCues::Heard> heard;
};

struct Arena {
    std::unique_ptr<app::Runtime> rt;
    std::optional<pic::EventLog> events;
    pic::Feedback feedback;
    std::optional<fe::SoundCues> cues;

    explicit Arena(bool listen) {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        EXPECT_TRUE(rt && rt->world.loadSceneNow("ArenaPicture", error)) << error;
        if (listen) events.emplace(rt->world), cues.emplace();
    }
    eng::GameObject& find(const char* path) { return *rt->world.scene().find(path); }
    void call(const char* object, const char* op) {
        std::string error;
        EXPECT_TRUE(eng::Button::invoke(find(object), op, 0, &error)) << error;
    }
    OneFrame frame() {
        rt->world.step(1.0f / 50);
        OneFrame f;
        if (!events) return f;
        pic::Picture picture = pic::buildPicture(rt->world, {1280, 720});
        feedback.observe(*events, rt->world.time().time, picture);
        f.heard = cues->observe(*events, picture);
        f.landed = events->count<ev::BlowLanded>();
        f.blocked = events->count<ev::BlowBlocked>();
        for (const pic::Hit& h : picture.hits)
            if (h.age == 0 && h.flash() > 0) f.flashes.push_back(h);
        events->clear();
        return f;
    }
    void play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i)
            frame();
    }
    /// She walks into Bilu's reach.
    void meetBilu() {
        play(1.0f);
        find("Rodaz").setPosition({-10, 0, -4});
        play(0.5f);
        find("Rodaz").setPosition({-10, 0, -1});
        play(3.6f);
    }
};

size_t count(const std::vector<fe::SoundCues::Heard>& heard, fe::Cue cue) {
    size_t n = 0;
    for (const auto& h : heard)
        n += h.cue == cue;
    return n;
}

TEST(GameEvents, ALandedBlowIsOneEventOneFlashAndOneSound) {
    Arena arena(true);
    arena.meetBilu();
    arena.call("Bilu", "BiluHealthScript.DamageTaken");
    const OneFrame f = arena.frame();
    EXPECT_EQ(f.landed, 1u);
    EXPECT_EQ(f.blocked, 0u);
    ASSERT_EQ(f.flashes.size(), 1u);
    EXPECT_EQ(f.flashes[0].kind, pic::Hit::Kind::Landed);
    EXPECT_EQ(f.flashes[0].target, &arena.find("Bilu"));
    EXPECT_NEAR(f.flashes[0].amount, 10, 0.01) << "the share of his bar the rule took";
    EXPECT_EQ(count(f.heard, fe::Cue::Hit), 1u);
    EXPECT_EQ(count(f.heard, fe::Cue::Block), 0u);
    for (const auto& h : f.heard)
        if (h.cue == fe::Cue::Hit) {
            EXPECT_EQ(h.voice, fe::SoundCues::voiceOf("Bilu")) << "in his own voice";
        }
}

TEST(GameEvents, ABlowOnHerRaisedGuardIsOneEventOneFlashAndOneSoundOfItsOwn) {
    Arena arena(true);
    arena.meetBilu();
    arena.call("Rodaz", "PlayerMovement.StartBlocking");
    std::optional<OneFrame> met;
    for (int i = 0; i < 400 && !met; ++i)
        if (OneFrame f = arena.frame(); f.blocked > 0) met = f;
    ASSERT_TRUE(met) << "Bilu strikes within 8 s";
    EXPECT_EQ(met->blocked, 1u);
    EXPECT_EQ(met->landed, 0u) << "her guard is up: nothing lands";
    ASSERT_EQ(met->flashes.size(), 1u);
    EXPECT_EQ(met->flashes[0].kind, pic::Hit::Kind::Blocked);
    EXPECT_EQ(met->flashes[0].target, &arena.find("Rodaz"));
    EXPECT_EQ(count(met->heard, fe::Cue::Block), 1u);
    EXPECT_EQ(count(met->heard, fe::Cue::Hit), 0u);
}

TEST(GameEvents, ListeningChangesNothingInTheGame) {
    auto run = [](bool listen) {
        Arena arena(listen);
        arena.meetBilu();
        arena.call("Rodaz", "PlayerMovement.StartBlocking");
        arena.play(3.0f);
        arena.call("Rodaz", "PlayerMovement.StopBlocking");
        arena.call("Bilu", "BiluHealthScript.DamageTaken");
        arena.play(3.0f);
        return eng::stateHash(arena.rt->world);
    };
    EXPECT_EQ(run(true), run(false));
}

// The click is heard from the button's own event: a tap on the main menu's Quit is one
// ButtonPressed about that button and one click, heard once; a tap beside every button is
// neither.
TEST(GameEvents, ATapOnAMenuButtonIsOneEventAndOneClick) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("NewMainMenu", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    rt->world.step(1.0f / 60);
    const eng::GameObject* quit = rt->world.scene().find("Canvas/QuitButton");
    ASSERT_TRUE(quit && quit->getComponent<eng::Button>());
    const eng::Vec2 onQuit = quit->getComponent<eng::Button>()->screenCenter(input.layout());

    struct Case {
        const char* what;
        eng::Vec2 at; // engine pixels, origin bottom left
        size_t pressed;
    };
    for (const Case& c : {Case{"a tap on Quit", onQuit, 1}, Case{"a tap beside every button", {4, 4}, 0}}) {
        ASSERT_TRUE(rt->world.loadSceneNow("NewMainMenu", error)) << error;
        rt->world.step(1.0f / 60);
        pic::EventLog events(rt->world);
        fe::SoundCues cues;
        const pic::Picture shown = pic::buildPicture(rt->world, input.layout());
        input.pointer(shown, fe::PointerPhase::Down, 1, {c.at.x, 720 - c.at.y});
        input.pointer(shown, fe::PointerPhase::Up, 1, {c.at.x, 720 - c.at.y});
        rt->world.step(1.0f / 60);
        const auto heard = cues.observe(events, pic::buildPicture(rt->world, input.layout()));
        EXPECT_EQ(events.count<eng::ButtonPressed>(), c.pressed) << c.what;
        events.each<eng::ButtonPressed>([&](const eng::ButtonPressed& e) {
            EXPECT_EQ(e.button.get(), rt->world.scene().find("Canvas/QuitButton")) << c.what;
        });
        EXPECT_EQ(count(heard, fe::Cue::Button), c.pressed) << c.what;
        EXPECT_EQ(heard.size(), c.pressed) << c.what << ": nothing else sounds";
        EXPECT_EQ(rt->world.scene().find("QuitConfirm")->activeInHierarchy(), c.pressed > 0)
            << c.what << ": the press went through to the menu";
        events.clear();
        EXPECT_TRUE(cues.observe(events, pic::buildPicture(rt->world, input.layout())).empty())
            << c.what << ": a click is heard once";
    }
}

} // namespace

#else
TEST(Frontend, GameEvents) {
    GTEST_SKIP() << "this build has no window";
}
#endif
