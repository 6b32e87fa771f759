// The picture of a frame: which interface elements a tap or a key reaches when screens lie over
// screens, the figures, bars and effects it lists, its "picture:" scenario paths, and that
// building it never changes the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/content/Scenario.h"
#include "engine/content/StateDump.h"
#include "engine/media/Effects.h"
#include "engine/services/Advertising.h"
#include "engine/services/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "frontend/picture/Picture.h"
#include "frontend/picture/PicturePaths.h"
#include "game/GameTypes.h"
#include "game/menus/NewLevelSelection.h"
#include "game/vocabulary/Keys.h"

namespace {

// The tests build a picture of a loaded world at a given screen size and check what it says: which
// elements a tap or key reaches, in what order buttons are numbered, and what figures, bars and
// effects read as. A picture is a snapshot, so a test changes the scene and builds or reads again
// to see the effect. Element pointers lead into the picture they came from, which therefore has to
// be kept while they are used.
const eng::Vec2 kScreen{1280, 720};

struct PanelsTest : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("FrontendPanels", error)) << error;
        rt->world.step(1.0f / 60);
    }
    void show(const char* path, bool on) { rt->world.scene().find(path)->setActive(on); }
    /// The object paths a tap reaches, and those a key reaches.
    std::set<std::string> reached(bool byKey = false) {
        std::set<std::string> out;
        // The loop holds on to the temporary picture through its elements member, and paths are
        // copied out as strings, so nothing returned depends on the picture.
        for (const pic::Element& e : pic::buildPicture(rt->world, kScreen).elements)
            if (byKey ? e.keyReachable() : e.tapReachable) out.insert(e.widget->gameObject().path());
        return out;
    }
};

TEST_F(PanelsTest, OnlyWhatNothingCoversIsReachable) {
    using Set = std::set<std::string>;
    struct Case {
        const char* what;
        std::vector<const char*> shown;
        // Sets the world's time scale to 0, which makes a menu's cover extend to the corner
        // controls that stay live in a running game.
        bool paused;
        Set taps;
    } cases[] = {
        {"play: an icon on a button and a see-through fade take nothing; a dead button takes no tap",
         {},
         false,
         {"Canvas/Stick", "Canvas/Strike", "Canvas/Pause"}},
        {"a menu over play takes what lies under it; the corners stay live while the game runs",
         {"Menu"},
         false,
         {"Canvas/Stick", "Canvas/Strike", "Canvas/Pause", "Menu/Resume", "Menu/Quit"}},
        {"a paused game's menu takes every tap", {"Menu"}, true, {"Menu/Resume", "Menu/Quit"}},
        {"a question over the paused menu takes them all", {"Menu", "Ask"}, true, {"Ask/Yes"}},
        {"a death screen covers the controls under it and the greyed revive, not what is drawn above it",
         {"Death"},
         false,
         {"Canvas/Pause", "Death/Advert", "Death/GiveUp"}},
        {"with the play layer hidden nothing of it is listed",
         {"Death"},
         false,
         {"Death/Advert", "Death/GiveUp"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Loads the scene afresh for each case, so panels shown by an earlier one do not carry
        // over.
        SetUp();
        for (const char* p : c.shown)
            show(p, true);
        // Only the sixth case hides the play layer, and it is picked by position: a case inserted
        // before it shifts this.
        if (i++ == 5) show("Canvas", false);
        rt->world.time().timeScale = c.paused ? 0.0f : 1.0f;
        EXPECT_EQ(reached(), c.taps) << c.what;
        // A key reaches only buttons a tap reaches.
        Set keys = reached(true);
        for (const std::string& k : keys)
            EXPECT_TRUE(c.taps.count(k)) << c.what << ": " << k;
        // The stick answers taps but is not a button, so it must not turn up among the elements a
        // key reaches.
        EXPECT_FALSE(keys.count("Canvas/Stick")) << c.what;
    }
}

TEST_F(PanelsTest, NumberKeysGoToTheScreensButtonsTheTopLayerFirst) {
    show("Death", true);
    pic::Picture p = pic::buildPicture(rt->world, kScreen);
    std::vector<std::string> numbered;
    for (const pic::Element* e : p.numbered())
        numbered.push_back(e->widget->gameObject().path());
    EXPECT_EQ(numbered, (std::vector<std::string>{"Death/Revive", "Death/Advert", "Death/GiveUp"}))
        << "the strike under the death screen gets no number, nor the pause with its own key; the "
           "revive under its grey cover keeps its own, so no number moves when the cover goes";
    const pic::Element* pause =
        p.elementOf(*rt->world.scene().find("Canvas/Pause")->getComponent<eng::Widget>());
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->key, "Escape");
    EXPECT_EQ(pause->number, 0) << "one button, one key";
    // Each key reaches one button, the one whose corner shows it.
    const std::map<std::string, std::string> reaches = {
        {"Escape", "Canvas/Pause"}, {"1", ""}, {"2", "Death/Advert"},
        {"3", "Death/GiveUp"},      {"4", ""}, {"J", ""}};
    for (const auto& [key, path] : reaches) {
        const pic::Element* e = p.keyTarget(key);
        EXPECT_EQ(e ? e->widget->gameObject().path() : "", path) << key << ": nothing while covered";
    }
    // The cover goes: 1 reaches the revive, and the others keep their numbers.
    show("Death/Grey", false);
    const pic::Picture uncovered = pic::buildPicture(rt->world, kScreen);
    for (const auto& [key, path] : std::map<std::string, std::string>{
             {"1", "Death/Revive"}, {"2", "Death/Advert"}, {"3", "Death/GiveUp"}}) {
        const pic::Element* e = uncovered.keyTarget(key);
        EXPECT_EQ(e ? e->widget->gameObject().path() : "", path) << key;
    }
    show("Death/Grey", true);

    // A tap lands on what is drawn on top where it answers: the grey cover swallows the revive.
    EXPECT_EQ(p.tapTarget({1280 / 2.0f + 150, 360})->label, "Watch advert");
    EXPECT_EQ(p.tapTarget({1280 / 2.0f - 150, 360}), nullptr);
    EXPECT_EQ(p.tapTarget({1180, 100}), nullptr) << "the strike lies under the death screen";
}

// Only what is in sight is reached: not a button a page off the screen, nor one scrolled out of
// the list it sits in; and on the level selection a number key reaches only the card in view.
TEST(OutOfSight, OffTheScreenOrOutsideItsScrollingViewIsOutOfReach) {
    std::string error;
    auto rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("FrontendOutOfSight", error)) << error;
    rt->world.step(1.0f / 60);
    // Kept in a variable because the pointers from numbered() lead into its elements.
    const pic::Picture shown = pic::buildPicture(rt->world, kScreen);
    std::set<std::string> taps, numbered;
    for (const pic::Element& e : shown.elements)
        if (e.tapReachable) taps.insert(e.widget->gameObject().path());
    for (const pic::Element* e : shown.numbered())
        if (e) numbered.insert(e->widget->gameObject().path());
    // The list itself takes taps, but gets no number below because it is not a button.
    EXPECT_EQ(taps, (std::set<std::string>{"Canvas/OnScreen", "List", "List/Inside"}));
    EXPECT_EQ(numbered, (std::set<std::string>{"Canvas/OnScreen", "List/Inside"}));
    EXPECT_FALSE(shown.tapTarget({640 + 300, 360 - 150})) << "a tap where the scrolled-away button would be";

    // The level selection with every level open: its strip holds eight play buttons side by side.
    auto menus = app::Runtime::create({"", ":memory:", 1}, error);
    ASSERT_TRUE(menus) << error;
    // Set before the scene is loaded, with seven levels finished so that the eighth is open too.
    menus->world.store().setInt(game::keys::Level, 7);
    ASSERT_TRUE(menus->world.loadSceneNow("NewLevelSelection", error)) << error;
    auto playReached = [&] {
        std::set<std::string> out;
        const pic::Picture now = pic::buildPicture(menus->world, kScreen); // the elements live in it
        // rfind from position 0 matches just at the start, so this picks names that begin with
        // PlayLv and passes over other numbered buttons.
        for (const pic::Element* e : now.numbered())
            if (e && e->widget->gameObject().name().rfind("PlayLv", 0) == 0)
                out.insert(e->widget->gameObject().name());
        return out;
    };
    // A second of frames lets the selection settle on its first card before reach is checked.
    for (int i = 0; i < 60; ++i)
        menus->world.step(1.0f / 60);
    EXPECT_EQ(playReached(), (std::set<std::string>{"PlayLv1"}));
    auto* strip = menus->world.scene().find("Strip")->getComponent<game::NewLevelSelection>();
    ASSERT_TRUE(strip);
    strip->OnNextPressed();
    // Two presses go from card 1 to card 3; the two seconds of frames after them give the strip
    // time to slide there.
    strip->OnNextPressed();
    for (int i = 0; i < 120; ++i)
        menus->world.step(1.0f / 60);
    EXPECT_EQ(playReached(), (std::set<std::string>{"PlayLv3"}));
}

TEST_F(PanelsTest, APlayingAdvertLeavesNothingReachable) {
    // Something must be reachable beforehand, or the empty result under the advert would prove
    // nothing.
    ASSERT_FALSE(reached().empty());
    eng::SimulatedAds ads({0.0, 0.0, 5.0});
    rt->world.setAds(&ads);
    ads.initialize("test", true, nullptr);
    ads.update(0.1);
    ads.load("Rewarded_Android", nullptr);
    ads.update(0.2);
    ads.show("Rewarded_Android", nullptr);
    ads.update(0.3);
    ASSERT_TRUE(ads.currentShow());
    EXPECT_TRUE(pic::buildPicture(rt->world, kScreen).advert);
    EXPECT_TRUE(reached().empty());
    // Gives the world back the runtime's own service, since the local one ends with this test.
    rt->world.setAds(&rt->ads);
}

TEST_F(PanelsTest, RectanglesAndLabelsFollowTheScreen) {
    for (eng::Vec2 screen : {eng::Vec2{1280, 720}, eng::Vec2{640, 360}, eng::Vec2{2400, 1080}}) {
        // Built from the same world without a step: the screen size is an argument, so only the
        // layout changes.
        pic::Picture p = pic::buildPicture(rt->world, screen);
        const auto* w = rt->world.scene().find("Canvas/Strike")->getComponent<eng::Widget>();
        const pic::Element* e = p.elementOf(*w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->label, "Strike");
        const float s = pic::uiScale(screen);
        // The button's centre is 100 units in from the right edge and its half-width 60, so its
        // right side stays 40 units from the edge: at scale 1 on a 1280 screen that is 1240.
        EXPECT_NEAR(e->rect.max.x, screen.x - 100 * s + 60 * s, 0.01f) << "pinned to the right edge";
        EXPECT_NEAR(e->rect.height(), 90 * s, 0.01f);
    }
    // Drawing order is by layer.
    pic::Picture p = pic::buildPicture(rt->world, kScreen);
    // Neighbours on the same layer pass, since the comparison is strict; only a higher layer
    // listed before a lower one fails.
    EXPECT_TRUE(std::is_sorted(p.elements.begin(), p.elements.end(),
                               [](auto& a, auto& b) { return a.layer < b.layer; }));
}

struct ArenaPicture : ::testing::Test {
    std::unique_ptr<app::Runtime> rt;
    void SetUp() override {
        std::string error;
        rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(rt->world.loadSceneNow("FrontendArena", error)) << error;
        rt->world.step(1.0f / 60);
    }
    // Expects the path to be readable; on failure it reports the reader's message and returns a
    // null value, so the caller's comparison fails as well.
    eng::Json read(const std::string& path) {
        eng::Json v;
        std::string error;
        EXPECT_TRUE(pic::readPicturePath(rt->world, path, v, error)) << path << ": " << error;
        return v;
    }
    // The opposite of read(): the path must be refused, and the message is handed back for the
    // caller to search.
    std::string failure(const std::string& path) {
        eng::Json v;
        std::string error;
        EXPECT_FALSE(pic::readPicturePath(rt->world, path, v, error)) << path;
        return error;
    }
};

TEST_F(ArenaPicture, PathsReadFiguresBarsEffectsAndElements) {
    EXPECT_EQ(read("figure/Rodaz.drawn"), true);
    EXPECT_EQ(read("figure/Rodaz.look"), "Player");
    EXPECT_EQ(read("figure/Floor.drawn"), true) << "the ground is drawn too";
    EXPECT_EQ(read("figure/Barrier.drawn"), true);
    // No step follows, so the next read shows that each path is answered from the world as it is
    // now.
    rt->world.scene().find("Barrier")->setActive(false);
    EXPECT_EQ(read("figure/Barrier.drawn"), false) << "an open barrier is gone";

    // The dummy's bar floats over it; its fill follows the image.
    EXPECT_EQ(read("bar/Dummy.shown"), true);
    auto* fill = rt->world.scene().find("Dummy/Bar/Fill")->getComponent<eng::Image>();
    fill->setFillAmount(0.25f);
    EXPECT_NEAR(read("bar/Dummy.fill").get<double>(), 0.25, 1e-6);
    // The same bar is found through the object it belongs to and through the full path of its fill
    // image.
    EXPECT_NEAR(read("bar/Dummy/Bar/Fill.fill").get<double>(), 0.25, 1e-6);

    EXPECT_EQ(read("effect/Fire.playing"), true);
    EXPECT_EQ(read("effect/Fire.kind"), "fire");
    // Only the playing state is read after this; the effect can still be looked up once it has
    // stopped.
    rt->world.scene().find("Fire")->getComponent<eng::ParticleEffect>()->Stop();
    EXPECT_EQ(read("effect/Fire.playing"), false);

    EXPECT_EQ(read("ui/Canvas/AttackButton.shown"), true);
    EXPECT_EQ(read("ui/Canvas/AttackButton.reachable"), true);
    EXPECT_EQ(read("ui/Canvas/AttackButton.keyed"), true);
    // Counts the reachable elements under the canvas rather than asking about the canvas itself.
    EXPECT_EQ(read("ui/Canvas.reachableInside"), 3) << "stick and two buttons";
    EXPECT_TRUE(read("ui/Canvas/AttackButton.rect").is_array());
    // The button's own active flag is untouched; hiding its parent has to be enough.
    rt->world.scene().find("Canvas")->setActive(false);
    // The hidden button still resolves and answers false, and its key reads as empty, whereas an
    // object that does not exist is an error.
    EXPECT_EQ(read("ui/Canvas/AttackButton.shown"), false) << "a hidden parent hides it";
    EXPECT_EQ(read("ui/Canvas/AttackButton.reachable"), false);
    EXPECT_EQ(read("ui/Canvas/AttackButton.key"), "");
}

TEST_F(ArenaPicture, BadPathsSayWhatIsWrong) {
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"Rodaz.drawn", "KIND/OBJECT"},
        {"shape/Rodaz.drawn", "no kind 'shape'"},
        {"figure/Nobody.drawn", "no object 'Nobody'"},
        {"figure/Rodaz.colour", "no field 'colour'"},
        {"bar/Rodaz/Nothing.fill", "no object"},
        {"bar/Floor.fill", "no bar of 'Floor'"},
        {"effect/Rodaz.kind", "no effect of 'Rodaz'"},
        {"ui/Canvas/AttackButton.size", "no field 'size'"},
        {"figure/.drawn", "KIND/OBJECT"},
    };
    // Looks for a fragment, so the message may say more. Each row breaks one part of the path: its
    // form, the kind, the object, the field, or an object that exists but has no such bar or
    // effect.
    for (const Case& c : cases)
        EXPECT_NE(failure(c.path).find(c.says), std::string::npos) << c.path << ": " << failure(c.path);
}

TEST_F(ArenaPicture, LookingIsDeterministicAndChangesNothing) {
    auto dump = [&] { return eng::dumpState(rt->world).dump(); };
    // The whole state as text, taken before any picture is built, so a change made by building or
    // by reading a path would show in the last comparison.
    const std::string before = dump();
    pic::Picture a = pic::buildPicture(rt->world, kScreen), b = pic::buildPicture(rt->world, kScreen);
    ASSERT_EQ(a.figures.size(), b.figures.size());
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (size_t i = 0; i < a.elements.size(); ++i) {
        // Both pictures come from one world, so the same position must hold the very same widget,
        // not merely a similar one.
        EXPECT_EQ(a.elements[i].widget, b.elements[i].widget);
        EXPECT_EQ(a.elements[i].number, b.elements[i].number);
    }
    for (const char* path : {"figure/Rodaz.state", "bar/Dummy.fill", "ui/Canvas/AttackButton.reachable"})
        (void)read(path);
    EXPECT_EQ(dump(), before);
}

// The picture says when the main menu's settings panel is open, so the window draws its own rows
// over it (and reaches them) from the picture alone: not on the menu under it, not while a question
// is asked over it, and again once the question goes.
TEST(SettingsPanelShown, ThePictureSaysWhenThePanelIsOpenWithNoQuestionOverIt) {
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::World& world = rt->world;
    ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
    world.step(1.0f / 60);
    EXPECT_FALSE(pic::buildPicture(world, kScreen).settingsPanel) << "the main menu alone";
    struct Step {
        const char* press;
        bool open;
        const char* what;
    } steps[] = {
        {"Canvas/SettingsButton", true, "the panel opened"},
        {"Settings/EraseProgress", false, "erase? asked over it"},
        {"ResetConfirm/No", true, "the question gone, the panel again"},
        {"Settings/Close", false, "the panel closed"},
        {"Canvas/QuitButton", false, "quit? asked over the menu"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(eng::PlayerInput(world, &rt->ads).press(s.press, &error)) << s.press << ": " << error;
        world.step(1.0f / 60);
        EXPECT_EQ(pic::buildPicture(world, kScreen).settingsPanel, s.open) << s.what;
    }
}

TEST(PicturePaths, ScenarioFilesExpectOnThePicture) {
    std::string error;
    auto rt = app::Runtime::create({std::string(RODAZ_TEST_DIR) + "/frontend/data", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::ScenarioRunner runner(rt->world);
    rt->addScenarioSteps(runner);
    // Two of the four expectations are wrong on purpose, one by its value and one by naming an
    // object that is not there, to see how each is reported.
    ASSERT_TRUE(runner.parse(R"({ "scene": "FrontendArena", "steps": [
        { "at": 0.1, "expect": "picture:figure/Rodaz.drawn", "is": true },
        { "at": 0.1, "expect": "picture:ui/Canvas/AttackButton.reachable", "is": false },
        { "at": 0.1, "expect": "picture:figure/Nobody.drawn", "is": true },
        { "at": 0.1, "expect": "Rodaz.active", "is": true } ] })",
                             "inline.json", error))
        << error;
    eng::ScenarioResult r = runner.run();
    // A failed expectation is counted, not treated as an error of the run, so the fourth step is
    // still reached and passes along with the first.
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.passed, 2);
    // Has to stop the test if it fails, because the two messages are indexed below.
    ASSERT_EQ(r.failed, 2);
    EXPECT_NE(r.failures[0].find("picture:ui/Canvas/AttackButton.reachable is true, expected false"),
              std::string::npos)
        << r.failures[0];
    // A path that cannot be read fails its own step and carries the reader's message into the
    // result.
    EXPECT_NE(r.failures[1].find("no object 'Nobody'"), std::string::npos) << r.failures[1];
}

// "events:KIND" counts what the game raised since the last step that acts began, the action's
// own events and the frames' after it; "/PATH" only those about one object. An event name the
// game has not is refused as the file is read, with the file and the line.
TEST(PicturePaths, ScenarioFilesCountTheEventsSinceTheLastAction) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::ScenarioRunner runner(rt->world);
    rt->addScenarioSteps(runner);
    ASSERT_TRUE(runner.parse(R"({ "scene": "ArenaPicture", "fps": 50, "steps": [
        { "at": 0, "expect": "events:SceneLoaded", "is": 1 },
        { "at": 0.1, "call": "BiluHealthScript.DamageTaken", "on": "Bilu" },
        { "at": 0.1, "expect": "events:BlowLanded/Bilu", "is": 1 },
        { "at": 0.1, "expect": "events:SceneLoaded", "is": 0 },
        { "at": 0.3, "expect": "events:BlowLanded", "is": 1 },
        { "at": 0.3, "expect": "events:BlowLanded/Rodaz", "is": 0 },
        { "at": 0.4, "wait": true },
        { "at": 0.4, "expect": "events:BlowLanded", "is": 1 } ] })",
                             "inline.json", error))
        << error;
    eng::ScenarioResult r = runner.run();
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.passed, 5);
    ASSERT_EQ(r.failed, 1) << "a wait begins a window of its own";
    EXPECT_NE(r.failures[0].find("inline.json:9: step 7: events:BlowLanded is 0, expected 1"),
              std::string::npos)
        << r.failures[0];

    eng::ScenarioRunner refusing(rt->world);
    rt->addScenarioSteps(refusing);
    EXPECT_FALSE(refusing.parse(R"({ "scene": "ArenaPicture", "steps": [
        { "at": 0.1, "expect": "events:BlowLanded", "is": 0 },
        { "at": 0.1, "expect": "events:BlowLandd/Bilu", "is": 0 } ] })",
                                "inline.json", error));
    EXPECT_NE(error.find("inline.json:3: step 1: events:BlowLandd/Bilu: no event 'BlowLandd' ("),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("BlowLanded, BlowBlocked"), std::string::npos) << "the names it could be: " << error;
}

} // namespace

namespace {

// Who speaks is shown: each speaker of a dialogue wears a portrait of his own (her, each side's
// captain, the scout, the bosses), and the picture of a line carries it.
TEST(Speakers, EverySpeakerOfADialogueHasAPortraitOfHisOwn) {
    namespace fs = std::filesystem;
    int dialogues = 0;
    for (const auto& entry : fs::directory_iterator(std::string(RODAZ_DATA_DIR) + "/dialogues")) {
        if (!entry.is_regular_file()) continue; // a language's own copies sit in folders of their own
        std::ifstream in(entry.path());
        const eng::Json d = eng::Json::parse(in);
        std::map<std::pair<std::string, bool>, std::string> worn; // portrait: its speaker
        for (const eng::Json& line : d.at("lines")) {
            const std::string speaker = line.value("speaker", "");
            if (speaker.empty()) continue;
            std::string look;
            bool captain = false;
            pic::speakerLook(speaker, look, captain);
            if (speaker == "Rodaz") {
                EXPECT_EQ(look, "Player");
            }
            auto [it, fresh] = worn.try_emplace({look, captain}, speaker);
            EXPECT_EQ(it->second, speaker)
                << entry.path().filename() << ": " << speaker << " would look like " << it->second;
        }
        ++dialogues;
    }
    EXPECT_GT(dialogues, 10);
    std::string look;
    bool captain = false;
    pic::speakerLook("Green Captain", look, captain);
    EXPECT_EQ(look, "GoodEnemy") << "his side's colours";
    EXPECT_TRUE(captain);
    pic::speakerLook("Bilu", look, captain);
    EXPECT_EQ(look, "Bilu") << "a boss in his own";

    // Level 1's first line of the scout, as the picture has it.
    game::resetProcessValues();
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt && rt->world.loadSceneNow("Lvl1", error)) << error;
    eng::PlayerInput input(rt->world, &rt->ads);
    std::optional<pic::Line> scout;
    for (int i = 0; i < 60 * 60 && !scout; ++i) {
        if (i == 30) input.press("LevelPanel/CinematicCanvas/SkipButton");
        if (i > 30) input.stick(0, 1); // she walks up the road to where the scout waits
        rt->world.step(1.0f / 60);
        const pic::Picture p = pic::buildPicture(rt->world, kScreen);
        if (p.line && p.line->speaker == "Old Scout") scout = p.line;
        if (p.line && i % 30 == 0) input.advance("FlowChart1");
    }
    ASSERT_TRUE(scout) << "the scout speaks in level 1";
    EXPECT_EQ(scout->look, "") << "hooded, in no side's colours";
    EXPECT_FALSE(scout->captain);
}

} // namespace
