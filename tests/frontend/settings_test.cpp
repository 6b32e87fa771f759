// The player's settings live in a file of their own apart from the save: they come back after a
// restart, never touch the save, a damaged value is brought into range, an older save's move
// into the file once; keys, the pad and taps reach them.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"
#include "frontend/hud/Settings.h"
#include "frontend/input/InputMapper.h"
#include "game/vocabulary/Keys.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerSettings, KeptInTheirOwnFileApartFromTheSave) {
    const testkit::TempDir dir("rodaz_settings_", testkit::TempDir::Absent);
    const std::string path = (dir / "config" / "settings.json").string();
    eng::Log log;
    {
        eng::ConfigFile file(path);
        EXPECT_FALSE(file.existed());
        EXPECT_EQ(fe::PlayerSettings::load(file), fe::PlayerSettings{}) << "no file yet: the defaults";
        fe::PlayerSettings s;
        s.music = 25;
        s.effects = 0;
        s.fullScreen = true;
        ASSERT_TRUE(s.save(file, log));
    }
    eng::ConfigFile file(path);
    EXPECT_TRUE(file.existed());
    EXPECT_TRUE(file.problems().empty());
    fe::PlayerSettings back = fe::PlayerSettings::load(file);
    EXPECT_EQ(back.music, 25);
    EXPECT_EQ(back.effects, 0) << "a volume of 0 is kept, not taken for a missing key";
    EXPECT_TRUE(back.fullScreen);
    std::string error;
    ASSERT_TRUE(
        file.set({{fe::PlayerSettings::kMusicKey, 400}, {fe::PlayerSettings::kEffectsKey, -3}}, &error))
        << error;
    back = fe::PlayerSettings::load(eng::ConfigFile(path));
    EXPECT_EQ(back.music, 100);
    EXPECT_EQ(back.effects, 0);
    EXPECT_EQ(log.errorCount(), 0u);
}

// Erasing progress on the main menu deletes every key of the game; a player's volumes and
// full-screen choice are not in the save, so they stay, in memory and in their file.
TEST(PlayerSettings, TheEraseOfProgressKeepsThem) {
    const testkit::TempDir dir("rodaz_settings_erase_");
    const std::string path = (dir / "s.db").string();
    const std::string settingsPath = (dir / "settings.json").string();
    std::string error;
    fe::PlayerSettings mine;
    mine.music = 35;
    mine.effects = 60;
    mine.fullScreen = true;
    {
        auto rt = app::Runtime::create({"", path, 1}, error);
        ASSERT_TRUE(rt) << error;
        eng::World& world = rt->world;
        for (const char* key : game::keys::All)
            world.store().setInt(key, 3);
        eng::ConfigFile file(settingsPath);
        ASSERT_TRUE(mine.save(file, world.log()));
        ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
        world.step(1.0f / 60);
        eng::PlayerInput player(world, &rt->ads);
        auto press = [&](const std::string& path) {
            ASSERT_TRUE(player.press(path, &error)) << path << ": " << error;
            world.step(1.0f / 60);
        };
        press("Canvas/SettingsButton");
        press("Settings/EraseProgress");
        press("ResetConfirm/YesErase");
        EXPECT_TRUE(world.store().all().empty()) << "every key of the save went";
        EXPECT_EQ(fe::PlayerSettings::load(file), mine);
    }
    EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(settingsPath)), mine) << "kept in their file";
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->all().empty());
    store.reset();
}

// A save from before the settings had a file of their own holds them as Settings.* keys beside
// the game's: the first start moves them into the file, deletes them from the save only then,
// and leaves every game key as it was; an erase after that keeps them.
TEST(PlayerSettings, AnOldSavesSettingsMoveToTheirFileOnceAndOutliveAnErase) {
    const testkit::TempDir dir("rodaz_settings_move_");
    const std::string path = (dir / "s.db").string();
    const std::string settingsPath = (dir / "config" / "rodaz" / "settings.json").string();
    std::string error;
    {
        auto old = eng::Store::open(path, &error);
        ASSERT_TRUE(old) << error;
        old->setInts({{"Settings.MusicVolume", 15},
                      {"Settings.EffectsVolume", 0},
                      {"Settings.FullScreen", 1},
                      {game::keys::Coin, 1234},
                      {game::keys::Level, 3}});
    }
    fe::PlayerSettings expected;
    expected.music = 15;
    expected.effects = 0;
    expected.fullScreen = true;
    {
        auto rt = app::Runtime::create({"", path, 1}, error);
        ASSERT_TRUE(rt) << error;
        eng::World& world = rt->world;
        world.log().setRecording(true);
        eng::ConfigFile file(settingsPath);
        ASSERT_TRUE(fe::PlayerSettings::moveFromSave(world.store(), file, world.log()));
        EXPECT_EQ(world.log().count("moved to " + settingsPath), 1u);
        EXPECT_EQ(fe::PlayerSettings::load(file), expected);
        for (const auto& [key, value] : world.store().all())
            EXPECT_NE(key.rfind("Settings.", 0), 0u) << key << " is still in the save";
        EXPECT_EQ(world.store().getInt(game::keys::Coin), 1234);
        EXPECT_EQ(world.store().getInt(game::keys::Level), 3);
        // Once is once: the next start finds nothing to move and changes nothing.
        ASSERT_TRUE(fe::PlayerSettings::moveFromSave(world.store(), file, world.log()));
        EXPECT_EQ(world.log().count("moved to"), 1u);
        // The erase of progress on the main menu.
        ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
        world.step(1.0f / 60);
        eng::PlayerInput player(world, &rt->ads);
        for (const char* button :
             {"Canvas/SettingsButton", "Settings/EraseProgress", "ResetConfirm/YesErase"}) {
            ASSERT_TRUE(player.press(button, &error)) << button << ": " << error;
            world.step(1.0f / 60);
        }
        EXPECT_EQ(world.store().getInt(game::keys::Coin), 0) << "the erase ran";
    }
    EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(settingsPath)), expected)
        << "the move outlived the erase";
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    for (const auto& [key, value] : store->all())
        EXPECT_NE(key.rfind("Settings.", 0), 0u) << key << " is still in the file of the save";
    store.reset();
}

// A settings file that already holds a setting wins over an old save's copy of it (a second old
// save, or a move cut short after the file was written); the save's copies go all the same.
TEST(PlayerSettings, TheFileWinsOverAnOldSavesCopy) {
    const testkit::TempDir dir("rodaz_settings_newer_");
    const std::string settingsPath = (dir / "settings.json").string();
    std::string error;
    auto save = eng::Store::open(":memory:", &error);
    ASSERT_TRUE(save) << error;
    save->setInts({{"Settings.MusicVolume", 15}, {"Settings.FullScreen", 1}});
    eng::ConfigFile file(settingsPath);
    ASSERT_TRUE(file.set({{fe::PlayerSettings::kMusicKey, 80}}, &error)) << error;
    eng::Log log;
    ASSERT_TRUE(fe::PlayerSettings::moveFromSave(*save, file, log));
    const fe::PlayerSettings s = fe::PlayerSettings::load(eng::ConfigFile(settingsPath));
    EXPECT_EQ(s.music, 80) << "the file's own value";
    EXPECT_TRUE(s.fullScreen) << "what the file lacked came from the save";
    EXPECT_TRUE(save->all().empty());
}

// When the settings file cannot be written the save keeps its settings: nothing is lost, and the
// move is tried again at the next start.
TEST(PlayerSettings, AMoveThatCannotWriteTheFileLeavesTheSaveAsItWas) {
    const testkit::TempDir dir("rodaz_settings_nowrite_");
    std::ofstream(dir / "config") << "a file where the folder should be\n";
    const std::string settingsPath = (dir / "config" / "settings.json").string();
    std::string error;
    auto save = eng::Store::open(":memory:", &error);
    ASSERT_TRUE(save) << error;
    save->setInts({{"Settings.MusicVolume", 15}, {game::keys::Coin, 9}});
    eng::ConfigFile file(settingsPath);
    eng::Log log;
    EXPECT_FALSE(fe::PlayerSettings::moveFromSave(*save, file, log));
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lastError().find(settingsPath), std::string::npos) << log.lastError();
    EXPECT_EQ(save->getInt("Settings.MusicVolume"), 15);
    EXPECT_EQ(save->getInt(game::keys::Coin), 9);
}

// The settings' sliders and box are reached as the rest of the menu is: the arrows (or the pad)
// move the focus onto them, left and right move a slider, Return toggles the box, a tap sets a
// slider where it lands; every change is in the settings file when the game is opened again.
TEST(SettingsPanel, KeysThePadAndATapChangeTheSettingsAndTheSaveKeepsThem) {
    const testkit::TempDir dir("rodaz_settings_keys_");
    const std::string path = (dir / "s.db").string();
    const std::string settingsPath = (dir / "settings.json").string();
    std::string error;
    {
        auto rt = app::Runtime::create({"", path, 1}, error);
        ASSERT_TRUE(rt) << error;
        eng::World& world = rt->world;
        ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
        world.step(1.0f / 60);
        eng::ConfigFile file(settingsPath);
        fe::PlayerSettings settings = fe::PlayerSettings::load(file);
        fe::SettingsPanel panel(world, settings, file);
        fe::InputMapper input(world);
        input.setScreen({1280, 720});
        input.setOwnControls(&panel);
        pic::Picture shown = pic::buildPicture(world, input.screen()); // the window's, after each step
        panel.see(shown); // as the input tells it each picture
        EXPECT_TRUE(panel.shown(input.screen()).empty()) << "the main menu has no sliders";
        input.keyDown(shown, "3"); // Settings
        input.keyUp(shown, "3");
        world.step(1.0f / 60);
        shown = pic::buildPicture(world, input.screen());
        panel.see(shown);
        ASSERT_EQ(panel.shown(input.screen()).size(), 5u) << "music, effects, full screen, language, keys";
        // From 4:3 to 21:9 the rows lie on the screen between the panel's buttons, over none.
        for (eng::Vec2 screen : {eng::Vec2{1024, 768}, eng::Vec2{1280, 720}, eng::Vec2{2560, 1080}}) {
            const pic::Picture there = pic::buildPicture(world, screen);
            for (const auto& c : panel.shown(screen)) {
                EXPECT_TRUE((pic::Rect{{0, 0}, screen}).containsRect(c.rect)) << screen.x << "x" << screen.y;
                for (const pic::Element& e : there.elements) {
                    if (e.kind != pic::Element::Kind::Button || !e.tapReachable) continue;
                    const bool apart = e.rect.max.x <= c.rect.min.x || c.rect.max.x <= e.rect.min.x ||
                                       e.rect.max.y <= c.rect.min.y || c.rect.max.y <= e.rect.min.y;
                    EXPECT_TRUE(apart)
                        << e.label << " under a settings row at " << screen.x << "x" << screen.y;
                }
            }
        }
        auto press = [&](const std::string& key) {
            input.keyDown(shown, key);
            input.keyUp(shown, key);
            world.step(1.0f / 60);
            shown = pic::buildPicture(world, input.screen());
        };
        // The focus is on the panel's first button (New store) before any key; down goes to Old
        // store under it and to the music slider.
        input.settleFocus(shown);
        ASSERT_TRUE(shown.focus()) << "a focus from the first frame";
        EXPECT_EQ(
            shown.focus()->rect.max.y,
            std::max_element(
                shown.elements.begin(), shown.elements.end(),
                [](auto& a, auto& b) {
                    return (a.kind == pic::Element::Kind::Button && a.tapReachable ? a.rect.max.y : -1.0f) <
                           (b.kind == pic::Element::Kind::Button && b.tapReachable ? b.rect.max.y : -1.0f);
                })
                ->rect.max.y)
            << "on the top row";
        for (int i = 0; i < 2; ++i)
            press("DownArrow");
        ASSERT_EQ(input.focusedControl(), int(fe::SettingsPanel::Music));
        EXPECT_EQ(input.focused(shown), nullptr) << "the focus is on the slider, not a button as well";
        press("RightArrow");
        press("RightArrow");
        press("LeftArrow");
        EXPECT_EQ(settings.music, 75);
        EXPECT_TRUE(panel.takeChanged());
        EXPECT_FALSE(panel.takeChanged()) << "once a change";
        // The pad: down to the effects, left lowers them; down again to the box, A turns it on.
        input.padButton(shown, "dpdown", true);
        input.padButton(shown, "dpleft", true);
        input.padButton(shown, "dpleft", true);
        EXPECT_EQ(settings.effects, 90);
        input.padButton(shown, "dpdown", true);
        EXPECT_EQ(input.focusedControl(), int(fe::SettingsPanel::FullScreen));
        press("Return");
        EXPECT_TRUE(settings.fullScreen);
        press("RightArrow");
        EXPECT_TRUE(settings.fullScreen) << "right keeps the switch on";
        // Down from the box to the keys' pill under the language, then up from there: the
        // language beside the box.
        press("DownArrow");
        EXPECT_EQ(input.focusedControl(), int(fe::SettingsPanel::Keys));
        press("UpArrow");
        EXPECT_EQ(input.focusedControl(), int(fe::SettingsPanel::Language));
        press("Return");
        EXPECT_EQ(settings.language, "fr");
        press("Return");
        EXPECT_EQ(settings.language, "en") << "round to the first";
        press("DownArrow");
        EXPECT_EQ(input.focusedControl(), int(fe::SettingsPanel::Keys));
        press("RightArrow");
        ASSERT_TRUE(input.focused(shown)) << "right of the keys' pill the focus is on the buttons again";
        // A tap at the middle of the music slider's track sets it to half.
        const pic::Rect track = panel.shown(input.screen())[fe::SettingsPanel::Music].rect;
        const eng::Vec2 middle{track.center().x, 720 - track.center().y};
        input.pointer(shown, fe::PointerPhase::Down, -1, middle);
        input.pointer(shown, fe::PointerPhase::Up, -1, middle);
        EXPECT_EQ(settings.music, 50);
        // A tap on the language beside the box turns it to the next there is.
        const pic::Rect language = panel.shown(input.screen())[fe::SettingsPanel::Language].rect;
        const eng::Vec2 onIt{language.center().x, 720 - language.center().y};
        input.pointer(shown, fe::PointerPhase::Down, -1, onIt);
        input.pointer(shown, fe::PointerPhase::Up, -1, onIt);
        EXPECT_EQ(settings.language, "fr");
        EXPECT_TRUE(world.store().all().empty()) << "nothing was written to the save";
    }
    fe::PlayerSettings back = fe::PlayerSettings::load(eng::ConfigFile(settingsPath));
    EXPECT_EQ(back.music, 50);
    EXPECT_EQ(back.effects, 90);
    EXPECT_TRUE(back.fullScreen);
    EXPECT_EQ(back.language, "fr");
}

// The keys are rebound on the panel with keys alone, as a player without a mouse does: the arrows
// reach the keys' pill, Enter opens their page over the whole screen, Enter on an action waits
// for its new key. A key another action has is refused and names it, a menu key too, Escape
// cancels the wait and then closes the page (not the panel under it); Reset keys brings every
// default back. A tap and the pad reach the same, and the settings file keeps the keys.
TEST(SettingsPanel, KeysAreReboundOnTheirPageWithKeysAloneATapOrThePad) {
    const testkit::TempDir dir("rodaz_settings_rebind_");
    const std::string settingsPath = (dir / "settings.json").string();
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::World& world = rt->world;
    ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
    world.step(1.0f / 60);
    using Said = fe::SettingsPanel::Said;
    {
        eng::ConfigFile file(settingsPath);
        fe::PlayerSettings settings = fe::PlayerSettings::load(file);
        fe::SettingsPanel panel(world, settings, file);
        fe::InputMapper input(world);
        input.setScreen({1280, 720});
        input.setOwnControls(&panel);
        input.setBindings(&settings.keys);
        pic::Picture shown;
        auto look = [&] { // as the window builds its picture after each step
            shown = pic::buildPicture(world, input.layout(), settings.keys);
            input.settleFocus(shown);
        };
        auto press = [&](const std::string& key) {
            input.keyDown(shown, key);
            input.keyUp(shown, key);
            world.step(1.0f / 60);
            look();
        };
        auto kept = [&](const char* row) {
            return fe::PlayerSettings::load(eng::ConfigFile(settingsPath)).keys.keyOf(row);
        };
        look();
        press("3"); // Settings
        for (int i = 0; i < 12 && input.focusedControl() != int(fe::SettingsPanel::Keys); ++i)
            press("DownArrow");
        ASSERT_EQ(input.focusedControl(), int(fe::SettingsPanel::Keys)) << "the arrows reach the keys' pill";
        press("Return");
        ASSERT_TRUE(panel.keysOpen());
        const size_t rows = pic::rebindables().size();
        ASSERT_EQ(panel.shown(input.screen()).size(), rows + 2) << "each action, Reset keys, Done";
        EXPECT_EQ(input.focusedControl(), 0) << "the focus on the first action";
        EXPECT_EQ(input.focused(shown), nullptr) << "no button of the panel under the page";
        // The page covers the panel: a number key reaches none of its buttons.
        press("1");
        EXPECT_TRUE(panel.keysOpen());
        EXPECT_EQ(world.scene().find("Settings")->activeInHierarchy(), true);
        EXPECT_EQ(world.sceneName(), "NewMainMenu");

        // Strike gets P.
        press("Return");
        EXPECT_EQ(panel.waiting(), 0);
        EXPECT_EQ(panel.said().kind, Said::Waiting);
        press("P");
        EXPECT_EQ(panel.waiting(), -1);
        EXPECT_EQ(panel.said().kind, Said::Bound);
        EXPECT_EQ(settings.keys.keyOf("strike"), "P");
        EXPECT_EQ(input.bindings().keyOf("strike"), "P") << "the input answers the same table";
        EXPECT_EQ(kept("strike"), "P") << "in the file at once";
        // Swing asks for P: refused, naming strike; for Enter: refused, a menu key; Escape cancels.
        press("DownArrow");
        EXPECT_EQ(input.focusedControl(), 1);
        struct Try {
            const char* key;
            Said::Kind said;
            const char* other;
        } tries[] = {
            {"P", Said::Taken, "strike"}, {"Return", Said::MenusKey, ""}, {"Escape", Said::Cancelled, ""}};
        for (const Try& t : tries) {
            press("Return");
            ASSERT_EQ(panel.waiting(), 1) << t.key;
            press(t.key);
            EXPECT_EQ(panel.said().kind, t.said) << t.key;
            EXPECT_EQ(panel.said().other, t.other) << t.key;
            EXPECT_EQ(settings.keys.keyOf("swing"), "K") << t.key;
            EXPECT_TRUE(panel.keysOpen()) << t.key << ": the page stays";
        }
        // Over to the four ways (a third column), up to Up, and Z for it.
        press("RightArrow");
        press("RightArrow");
        press("UpArrow");
        ASSERT_EQ(input.focusedControl(), 9);
        press("Return");
        press("Z");
        EXPECT_EQ(settings.keys.keyOf("up"), "Z");
        // Reset keys, under the actions: every default again, in the file too.
        for (int i = 0; i < 8 && input.focusedControl() != int(fe::SettingsPanel::resetKeysControl()); ++i)
            press(i < 5 ? "DownArrow" : "LeftArrow");
        ASSERT_EQ(input.focusedControl(), int(fe::SettingsPanel::resetKeysControl()));
        press("Return");
        EXPECT_EQ(panel.said().kind, Said::ResetDone);
        EXPECT_TRUE(settings.keys.allDefault());
        EXPECT_EQ(kept("strike"), "J");
        EXPECT_EQ(kept("up"), "W");
        // Escape closes the page alone: the panel is there, its focus on the keys' pill.
        press("Escape");
        EXPECT_FALSE(panel.keysOpen());
        EXPECT_TRUE(world.scene().find("Settings")->activeInHierarchy());
        EXPECT_EQ(input.focusedControl(), int(fe::SettingsPanel::Keys));

        // A tap: on the pill, on Guard, then G; the pad's B cancels a wait; a tap on Done.
        auto tap = [&](size_t control) {
            const pic::Rect r = panel.shown(input.screen())[control].rect;
            const eng::Vec2 at{r.center().x, 720 - r.center().y};
            input.pointer(shown, fe::PointerPhase::Down, -1, at);
            input.pointer(shown, fe::PointerPhase::Up, -1, at);
            world.step(1.0f / 60);
            look();
        };
        tap(fe::SettingsPanel::Keys);
        ASSERT_TRUE(panel.keysOpen());
        tap(2); // guard
        EXPECT_EQ(panel.waiting(), 2);
        press("G");
        EXPECT_EQ(settings.keys.keyOf("guard"), "G");
        tap(3); // power
        input.padButton(shown, "b", true);
        input.padButton(shown, "b", false);
        EXPECT_EQ(panel.said().kind, Said::Cancelled);
        EXPECT_EQ(settings.keys.keyOf("power"), "I");
        EXPECT_TRUE(panel.keysOpen());
        tap(fe::SettingsPanel::doneKeysControl());
        EXPECT_FALSE(panel.keysOpen());
        EXPECT_TRUE(world.store().all().empty()) << "nothing was written to the save";
    }
    EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(settingsPath)).keys.keyOf("guard"), "G");
}

// Where the platform draws at a share of the screen's pixels (a browser), the panel has a row for
// it under the others: a tap steps the choice on (Auto, 100, 75, 50 %, Auto again), each kept in
// the settings file; a kept value that is none of them comes back as the nearest.
TEST(SettingsPanel, TheResolutionRowStepsOnAtATapAndTheFileKeepsIt) {
    const testkit::TempDir dir("rodaz_settings_resolution_");
    const std::string settingsPath = (dir / "settings.json").string();
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    eng::World& world = rt->world;
    ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
    world.step(1.0f / 60);
    {
        eng::ConfigFile file(settingsPath);
        fe::PlayerSettings settings = fe::PlayerSettings::load(file);
        EXPECT_EQ(settings.resolution, 0) << "Auto unless chosen";
        fe::SettingsPanel panel(world, settings, file);
        panel.offerResolution(true);
        fe::InputMapper input(world);
        input.setScreen({1280, 720});
        input.setOwnControls(&panel);
        ASSERT_TRUE(eng::PlayerInput(world, &rt->ads).press("Canvas/SettingsButton", &error)) << error;
        world.step(1.0f / 60);
        const pic::Picture shown = pic::buildPicture(world, input.screen());
        panel.see(shown);
        const auto controls = panel.shown(input.screen());
        ASSERT_EQ(controls.size(), 6u);
        const pic::Rect row = controls[fe::SettingsPanel::Resolution].rect;
        EXPECT_FALSE(controls[fe::SettingsPanel::Resolution].slider);
        const eng::Vec2 middle{row.center().x, 720 - row.center().y};
        for (int expected : {100, 75, 50, 0, 100}) {
            input.pointer(shown, fe::PointerPhase::Down, -1, middle);
            input.pointer(shown, fe::PointerPhase::Up, -1, middle);
            EXPECT_EQ(settings.resolution, expected);
            EXPECT_TRUE(panel.takeChanged());
            EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(settingsPath)).resolution, expected);
        }
        EXPECT_EQ(settings.fullScreen, false) << "its row's other half is full screen's, untouched";
    }
    struct Kept {
        int written, back;
    };
    for (Kept k : {Kept{75, 75}, Kept{60, 50}, Kept{90, 100}, Kept{1000, 100}, Kept{20, 0}, Kept{-7, 0}}) {
        eng::ConfigFile file(settingsPath);
        ASSERT_TRUE(file.set({{fe::PlayerSettings::kResolutionKey, k.written}}, &error)) << error;
        EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(settingsPath)).resolution, k.back) << k.written;
    }
}

// The window opens at the size asked for, else where it was left while that still lies on the
// display, else at 1280 x 720 times the desktop's scale, never larger than the display.
TEST(WindowOpening, AskedElseKeptElseOneThatFitsTheDisplay) {
    using Place = fe::PlayerSettings::Place;
    const Place display{0, 0, 1920, 1050}; // a panel takes 30 pixels
    struct Case {
        const char* what;
        Place kept;
        int askedW, askedH;
        Place usable;
        float scale;
        Place want;
        bool centred;
    } cases[] = {
        {"asked for", {100, 80, 900, 500}, 1024, 768, display, 1, {0, 0, 1024, 768}, true},
        {"asked for past the display", {}, 3840, 2160, display, 1, {0, 0, 3840, 2160}, true},
        {"kept", {100, 80, 900, 500}, 0, 0, display, 1, {100, 80, 900, 500}, false},
        {"kept off a display now gone", {2500, 80, 900, 500}, 0, 0, display, 1, {2500, 80, 900, 500}, true},
        {"kept larger than the display now", {0, 0, 3840, 2100}, 0, 0, display, 1, {0, 0, 1920, 1050}, false},
        {"the default", {}, 0, 0, display, 1, {0, 0, 1280, 720}, true},
        {"the default at twice the scale", {}, 0, 0, display, 2, {0, 0, 1680, 945}, true},
        {"the default on a small display", {}, 0, 0, {0, 0, 1024, 600}, 1, {0, 0, 922, 518}, true},
        {"no display known", {}, 0, 0, {}, 1, {0, 0, 1280, 720}, true},
    };
    for (const Case& c : cases) {
        const fe::WindowOpening o = fe::openingWindow(c.kept, c.askedW, c.askedH, c.usable, c.scale);
        EXPECT_EQ(o.place, c.want) << c.what << ": " << o.place.x << "," << o.place.y << " " << o.place.width
                                   << "x" << o.place.height;
        EXPECT_EQ(o.centred, c.centred) << c.what;
    }
}

TEST(PlayerSettings, TheWindowsPlaceIsKeptAndAnAbsurdOneIgnored) {
    const testkit::TempDir dir("rodaz_place_", testkit::TempDir::Absent);
    const std::string path = (dir / "settings.json").string();
    eng::Log log;
    {
        eng::ConfigFile file(path);
        fe::PlayerSettings s;
        s.window = {40, 60, 1500, 900};
        ASSERT_TRUE(s.saveWindow(file, log));
        s.music = 10;
        ASSERT_TRUE(s.save(file, log)) << "the settings' own save leaves the window's place as it is";
    }
    EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(path)).window,
              (fe::PlayerSettings::Place{40, 60, 1500, 900}));
    for (auto [w, h] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{100000, 700}}) {
        eng::ConfigFile file(path);
        std::string error;
        ASSERT_TRUE(file.set(
            {{fe::PlayerSettings::kWindowWidthKey, w}, {fe::PlayerSettings::kWindowHeightKey, h}}, &error))
            << error;
        EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(path)).window.width, 0)
            << w << "x" << h << " is no window to open";
    }
}

} // namespace

#endif
