// Fixed controls through the window's input mapper: each combat action keeps its own key
// whatever else shows, the guard stays up exactly while its key, button or pad button is held,
// the pad's buttons map to the actions, and every screen of the game can be played with keys
// alone (a focus the arrows move where the number keys run out, the carousels' pages).
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <fstream>
#include <map>
#include <set>

#include "app/Runtime.h"
#include "engine/content/Json.h"
#include "engine/content/StateDump.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "frontend/input/InputMapper.h"
#include "tests/support/Level1Window.h"

namespace {

/// Level 1 with its tour seen, the heroine at the start among her controls.
struct Level1Controls : eng::testkit::Level1Window {
    bool guardUp() {
        eng::Json v;
        std::string error;
        EXPECT_TRUE(eng::readPath(rt->world, "Rodaz/PlayerMovement.IsBlocking", v, error)) << error;
        return v.is_boolean() && v.get<bool>();
    }
    /// Her animation state as her figure shows it.
    std::string heroineState() {
        look();
        const eng::GameObject* her = rt->world.scene().find("Rodaz");
        for (const pic::Figure& f : shown.figures)
            if (f.object == her) return f.state;
        return "";
    }
    /// The on-screen button of an action, wherever the level's play layer puts it.
    eng::Button* button(const std::string& action) {
        look();
        for (const pic::Element& e : shown.elements)
            if (e.action == action) return static_cast<eng::Button*>(e.control.get());
        ADD_FAILURE() << "no " << action << " button on screen";
        return nullptr;
    }
    /// The combat buttons' keys as the picture shows them.
    std::map<std::string, std::string> keys() {
        look();
        std::map<std::string, std::string> out;
        for (const pic::Element& e : shown.elements)
            if (!e.action.empty() && e.keyReachable())
                out[e.action] = !e.key.empty() ? e.key : std::to_string(e.number);
        return out;
    }
};

TEST_F(Level1Controls, HoldingTheGuardKeyRaisesItAndLettingGoLowersIt) {
    ASSERT_FALSE(guardUp());
    input->keyDown(shown, "L");
    frames(1);
    EXPECT_TRUE(guardUp()) << "raised on press";
    for (int i = 0; i < 5; ++i) {
        input->keyDown(shown, "L", true); // the keyboard's repeat changes nothing
        frames(10);
        EXPECT_TRUE(guardUp()) << "held up while the key is";
    }
    input->keyUp(shown, "L");
    frames(1);
    EXPECT_FALSE(guardUp()) << "lowered on release";

    // A finger on the guard button holds it the same way, released wherever it lifts.
    eng::Button* guard = button("guard");
    ASSERT_TRUE(guard);
    eng::Vec2 at = guard->screenCenter(input->screen());
    input->pointer(shown, fe::PointerPhase::Down, 3, {at.x, 720 - at.y});
    frames(20);
    EXPECT_TRUE(guardUp());
    input->pointer(shown, fe::PointerPhase::Move, 3, {at.x - 300, 720 - at.y});
    input->pointer(shown, fe::PointerPhase::Up, 3, {at.x - 300, 720 - at.y});
    frames(1);
    EXPECT_FALSE(guardUp());

    // Losing the window's focus lets go of it too.
    input->keyDown(shown, "L");
    frames(1);
    input->releaseAll(shown);
    frames(1);
    EXPECT_FALSE(guardUp());
}

// A finger on the guard that slides off it lowers the guard there, before it lifts, as a thumb
// moving on to Strike means; moving within the button keeps it up, sliding back on does not
// raise it again, and the lift after changes nothing.
TEST_F(Level1Controls, AFingerSlidingOffTheGuardLetsItGo) {
    eng::Button* guard = button("guard");
    ASSERT_TRUE(guard);
    const eng::UiScreen& screen = input->layout();
    const eng::Vec2 at = guard->screenCenter(screen), size = guard->screenSize(screen);
    auto window = [&](eng::Vec2 p) { return eng::Vec2{p.x, 720 - p.y}; };
    struct Step {
        const char* what;
        fe::PointerPhase phase;
        eng::Vec2 offset; // from the button's middle, in its half sizes
        bool up;
    };
    const Step steps[] = {
        {"the finger lands", fe::PointerPhase::Down, {0, 0}, true},
        {"it moves within the button", fe::PointerPhase::Move, {0.6f, -0.6f}, true},
        {"it reaches the edge", fe::PointerPhase::Move, {-0.95f, 0}, true},
        {"it slides off the left edge", fe::PointerPhase::Move, {-1.2f, 0}, false},
        {"it slides back on", fe::PointerPhase::Move, {0, 0}, false},
        {"it lifts on the button", fe::PointerPhase::Up, {0, 0}, false},
        {"a new finger lands", fe::PointerPhase::Down, {0.2f, 0.2f}, true},
        {"it slides off the top", fe::PointerPhase::Move, {0.2f, 1.3f}, false},
        {"it lifts away", fe::PointerPhase::Up, {3, 3}, false},
    };
    int finger = 7;
    for (const Step& s : steps) {
        if (s.phase == fe::PointerPhase::Down) ++finger;
        const eng::Vec2 p{at.x + s.offset.x * size.x / 2, at.y + s.offset.y * size.y / 2};
        input->pointer(shown, s.phase, finger, window(p));
        frames(2);
        EXPECT_EQ(guardUp(), s.up) << s.what;
    }
}

// The guard held as the Green Captain's dialogue opens, by key, finger or pad: the dialogue
// hiding the controls lets go of it, letting go while it shows changes nothing, and afterwards
// she walks at the first push instead of standing guarded until the guard is tapped again.
TEST_F(Level1Controls, AGuardHeldIntoADialogueIsLetGoAndHerStickAnswersAfterIt) {
    for (const char* how : {"key", "finger", "pad"}) {
        SCOPED_TRACE(how);
        TearDown();
        SetUp();
        std::string error;
        eng::GameObject* her = rt->world.scene().find("Rodaz");
        her->setPosition({0, 0, 16});
        frames(2);
        eng::Button* guard = button("guard");
        ASSERT_TRUE(guard);
        const eng::Vec2 at = guard->screenCenter(input->screen());
        auto press = [&](bool down) {
            if (std::string(how) == "key") {
                if (down)
                    input->keyDown(shown, "L");
                else
                    input->keyUp(shown, "L");
            } else if (std::string(how) == "pad") {
                input->padButton(shown, "b", down);
            } else {
                input->pointer(shown, down ? fe::PointerPhase::Down : fe::PointerPhase::Up, 4,
                               {at.x, 720 - at.y});
            }
        };
        press(true);
        frames(2);
        ASSERT_TRUE(guardUp());
        for (const char* soldier : {"BadSoldier1", "BadSoldier2"}) {
            ASSERT_TRUE(eng::writePath(rt->world, std::string(soldier) + "/EnemyHealth.Health", 1, error))
                << error;
            ASSERT_TRUE(
                eng::Button::invoke(*rt->world.scene().find(soldier), "EnemyHealth.DamageTaken", 0, &error))
                << error;
        }
        eng::GameObject* talk = rt->world.scene().find("FlowChart2_1");
        for (int i = 0; i < 400 && !talk->activeInHierarchy(); ++i)
            frames(1);
        ASSERT_TRUE(talk->activeInHierarchy()) << "the Green Captain speaks";
        frames(2);
        EXPECT_FALSE(guardUp()) << "the dialogue let go of the guard";
        press(false); // let go while the controls are hidden
        frames(2);
        for (int i = 0; i < 10 && talk->activeInHierarchy(); ++i) {
            talk->getComponent<eng::Flowchart>()->Advance();
            frames(25);
        }
        ASSERT_FALSE(talk->activeInHierarchy());
        frames(5);
        EXPECT_FALSE(guardUp());
        const float z = her->position().z;
        input->keyDown(shown, "W");
        frames(30);
        input->keyUp(shown, "W");
        EXPECT_GT(her->position().z, z + 1) << "she walks at the first push";
    }
}

// Strike taps still coming as the last soldier of the pair falls and the Green Captain speaks:
// none of them moves the dialogue on in its first moment, nor does one that began before it
// opened, so its first line is seen; a tap after that moment moves it on.
TEST_F(Level1Controls, TapsMeantForTheFightDoNotMoveANewDialogueOn) {
    std::string error;
    rt->world.scene().find("Rodaz")->setPosition({0, 0, 16});
    frames(2);
    eng::Button* strike = button("strike");
    ASSERT_TRUE(strike);
    const eng::Vec2 at = strike->screenCenter(input->screen());
    auto mouse = [&](fe::PointerPhase phase) { input->pointer(shown, phase, -1, {at.x, 720 - at.y}); };
    for (const char* soldier : {"BadSoldier1", "BadSoldier2"}) {
        ASSERT_TRUE(eng::writePath(rt->world, std::string(soldier) + "/EnemyHealth.Health", 1, error))
            << error;
        ASSERT_TRUE(
            eng::Button::invoke(*rt->world.scene().find(soldier), "EnemyHealth.DamageTaken", 0, &error))
            << error;
    }
    eng::GameObject* talk = rt->world.scene().find("FlowChart2_1");
    bool fingerDown = false;
    for (int i = 0; i < 400 && !talk->activeInHierarchy(); ++i) {
        // Mashing Strike; a press is held down at the moment it opens.
        mouse(fingerDown ? fe::PointerPhase::Up : fe::PointerPhase::Down);
        fingerDown = !fingerDown;
        frames(1);
    }
    ASSERT_TRUE(talk->activeInHierarchy()) << "the Green Captain speaks";
    if (!fingerDown) mouse(fe::PointerPhase::Down), fingerDown = true;
    auto* flow = talk->getComponent<eng::Flowchart>();
    mouse(fe::PointerPhase::Up); // the press begun before it opened
    EXPECT_EQ(flow->currentLine()->index, 0u);
    while (rt->world.time().realtime - flow->openedAt() < eng::Flowchart::kSettleSeconds - 0.05) {
        mouse(fe::PointerPhase::Down);
        frames(1);
        mouse(fe::PointerPhase::Up);
        frames(2);
    }
    ASSERT_TRUE(flow->isRunning());
    EXPECT_EQ(flow->currentLine()->index, 0u) << "the first line is seen";
    frames(5);
    mouse(fe::PointerPhase::Down);
    mouse(fe::PointerPhase::Up);
    EXPECT_EQ(flow->currentLine()->index, 1u) << "after its first moment a tap moves it on";
}

TEST_F(Level1Controls, EachActionKeepsItsOwnKeyWhateverElseShows) {
    const std::map<std::string, std::string> expected = {{"strike", "J"}, {"swing", "K"}, {"guard", "L"},
                                                         {"power", "I"},  {"fire", "U"},  {"lightning", "O"},
                                                         {"health", "H"}, {"energy", "E"}};
    std::map<std::string, std::string> keyed = keys();
    for (auto& [action, key] : expected)
        EXPECT_EQ(keyed[action], key) << action;
    // Another button going away shifts nothing.
    eng::Button* fire = button("fire");
    ASSERT_TRUE(fire);
    fire->gameObject().setActive(false);
    keyed = keys();
    EXPECT_FALSE(keyed.count("fire"));
    for (auto& [action, key] : expected) {
        if (action != "fire") {
            EXPECT_EQ(keyed[action], key) << action;
        }
    }

    // The strike's key strikes.
    input->keyDown(shown, "J");
    input->keyUp(shown, "J");
    frames(5);
    EXPECT_NE(heroineState().find("Attack"), std::string::npos) << heroineState();
}

TEST_F(Level1Controls, ThePadsButtonsAreTheActionsAndStartPauses) {
    // The map itself: A strike, X swing, B guard, Y power, the shoulders fire and lightning.
    const std::map<std::string, std::string> layout = {
        {"A", "strike"}, {"X", "swing"},           {"B", "guard"},
        {"Y", "power"},  {"LeftShoulder", "fire"}, {"RightShoulder", "lightning"}};
    std::map<std::string, std::string> byPad;
    for (const pic::Action& a : pic::actions())
        if (*a.pad) byPad[a.pad] = a.name;
    EXPECT_EQ(byPad, layout);

    input->padButton(shown, "b", true);
    frames(15);
    EXPECT_TRUE(guardUp()) << "B holds the guard";
    input->padButton(shown, "b", false);
    frames(1);
    EXPECT_FALSE(guardUp());

    input->padButton(shown, "a", true);
    input->padButton(shown, "a", false);
    frames(5);
    EXPECT_NE(heroineState().find("Attack"), std::string::npos) << "A strikes: " << heroineState();

    input->padButton(shown, "start", true);
    input->padButton(shown, "start", false);
    frames(1);
    EXPECT_EQ(rt->world.time().timeScale, 0.0f) << "Start pauses";
    // In the menu the pad moves a focus; B goes back out of it.
    input->padButton(shown, "dpdown", true);
    EXPECT_TRUE(input->focused(shown)) << "the d-pad puts a focus on the menu";
    input->padButton(shown, "b", true);
    input->padButton(shown, "b", false);
    frames(1);
    EXPECT_EQ(rt->world.time().timeScale, 1.0f) << "B resumes";
}

/// Every button a tap reaches on a screen can be reached from the keyboard: its own or number
/// key, or the focus the arrows move (where no stick takes the arrows). Each scene is played a
/// little by keys alone, pressing one keyed button after another, so the panels they open (the
/// pause menu, the store's pages, a question) are looked at too.
TEST(KeysAlone, EveryScreenOfTheGameCanBePlayedWithKeys) {
    std::ifstream f(std::string(RODAZ_DATA_DIR) + "/build.json");
    const eng::Json build = eng::Json::parse(f);
    int screens = 0;
    for (const auto& name : build["scenes"]) {
        std::string error;
        auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow(name.get<std::string>(), error)) << error;
        fe::InputMapper input(rt->world);
        input.setScreen({1280, 720});
        pic::Picture shown; // the frame's picture, as the window builds it after each step
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                input.beforeFrame(shown);
                rt->world.step(1.0f / 50);
                shown = pic::buildPicture(rt->world, input.screen());
            }
        };
        frames(20);
        const int loaded = rt->world.scenesLoaded();
        for (int step = 0; step < 8 && rt->world.scenesLoaded() == loaded; ++step) {
            const pic::Picture p = shown;
            bool stick = false;
            std::set<const eng::Widget*> unkeyed;
            std::vector<std::string> keys;
            for (const pic::Element& e : p.elements) {
                stick = stick || (e.kind == pic::Element::Kind::Stick && e.tapReachable);
                if (e.kind != pic::Element::Kind::Button || !e.tapReachable) continue;
                if (!e.keyReachable())
                    unkeyed.insert(e.widget);
                else if (e.action.empty())
                    keys.push_back(e.key.empty() ? std::to_string(e.number) : e.key);
            }
            ++screens;
            if (!unkeyed.empty()) {
                ASSERT_FALSE(stick) << name << ": buttons beyond the number keys beside a stick";
                // Walk the focus all round the screen, as a player would.
                std::set<const eng::Widget*> visited;
                for (int round = 0; round < 6; ++round)
                    for (const char* key : {"RightArrow", "DownArrow", "LeftArrow", "UpArrow"})
                        for (int i = 0; i < 10; ++i) {
                            input.keyDown(shown, key);
                            input.keyUp(shown, key);
                            visited.insert(input.focused(shown));
                        }
                for (const eng::Widget* w : unkeyed)
                    EXPECT_TRUE(visited.count(w))
                        << name << ": " << w->gameObject().path() << " is out of reach of keys";
            }
            if (keys.empty()) break;
            const std::string key = keys[(step * 3) % keys.size()];
            input.keyDown(shown, key);
            input.keyUp(shown, key);
            frames(10);
        }
    }
    EXPECT_GT(screens, 40) << "the walk saw the menus behind the first screens";
}

TEST(KeysAlone, ArrowsTurnACarouselsPagesWhereNoButtonLiesThatWay) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("UltraStore", error)) << error;
    fe::InputMapper input(rt->world);
    input.setScreen({1280, 720});
    pic::Picture shown;
    for (int i = 0; i < 20; ++i) {
        input.beforeFrame(shown);
        rt->world.step(1.0f / 50);
        shown = pic::buildPicture(rt->world, input.screen());
    }
    const eng::Carousel* pages = nullptr;
    for (const pic::Element& e : shown.elements)
        if (e.kind == pic::Element::Kind::Carousel && e.tapReachable)
            pages = static_cast<const eng::Carousel*>(e.widget);
    ASSERT_TRUE(pages) << "the store shows its pages";
    const int first = pages->currentPage();
    // Far right: past the last button the arrow turns the page.
    for (int i = 0; i < 20 && pages->currentPage() == first; ++i) {
        input.keyDown(shown, "RightArrow");
        input.keyUp(shown, "RightArrow");
    }
    EXPECT_NE(pages->currentPage(), first);
}

} // namespace

#else
TEST(Frontend, Controls) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
