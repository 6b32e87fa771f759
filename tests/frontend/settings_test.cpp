// The player's settings live in the save under keys of their own: they come back after a
// restart, never touch the game's keys, and a damaged value is brought into range; keys, the pad
// and taps reach them.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/services/Store.h"
#include "frontend/hud/Settings.h"
#include "frontend/input/InputMapper.h"
#include "game/vocabulary/Keys.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerSettings, KeptInTheSaveBesideTheGamesKeys) {
    fs::path dir = fs::temp_directory_path() / ("rodaz_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "s.db").string();
    std::string error;
    {
        auto store = eng::Store::open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(fe::PlayerSettings::load(*store), fe::PlayerSettings{}) << "a new save has the defaults";
        store->setInt(game::keys::Coin, 300);
        fe::PlayerSettings s;
        s.music = 25;
        s.effects = 0;
        s.fullScreen = true;
        s.save(*store);
        EXPECT_EQ(store->getInt(game::keys::Coin), 300);
    }
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    fe::PlayerSettings back = fe::PlayerSettings::load(*store);
    EXPECT_EQ(back.music, 25);
    EXPECT_EQ(back.effects, 0) << "a volume of 0 is kept, not taken for a missing key";
    EXPECT_TRUE(back.fullScreen);
    for (const auto& [key, value] : store->all()) {
        if (key == game::keys::Coin) continue;
        EXPECT_EQ(std::find(std::begin(game::keys::All), std::end(game::keys::All), key),
                  std::end(game::keys::All))
            << key << " is one of the game's keys";
    }
    store->setInt(fe::PlayerSettings::kMusicKey, 400);
    store->setInt(fe::PlayerSettings::kEffectsKey, -3);
    back = fe::PlayerSettings::load(*store);
    EXPECT_EQ(back.music, 100);
    EXPECT_EQ(back.effects, 0);
    store.reset();
    fs::remove_all(dir);
}

// Erasing progress on the main menu deletes every key of the game, but a player's volumes and
// full-screen choice are not progress: they stay, in memory and in the file.
TEST(PlayerSettings, TheEraseOfProgressKeepsThem) {
    fs::path dir = fs::temp_directory_path() / ("rodaz_settings_erase_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "s.db").string();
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
        mine.save(world.store());
        fe::PlayerSettings::keepThroughErase(world.store());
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
        for (const auto& [key, value] : world.store().all())
            EXPECT_TRUE(key.rfind("Settings.", 0) == 0) << key << " = " << value << " outlived the erase";
        EXPECT_EQ(fe::PlayerSettings::load(world.store()), mine);
    }
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(fe::PlayerSettings::load(*store), mine) << "kept in the file";
    EXPECT_EQ(store->getInt(game::keys::Coin), 0);
    EXPECT_EQ(store->all().size(), 3u);
    // Without being kept, an erase takes them with the rest.
    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    store.reset();
    fs::remove_all(dir);
}

// The settings' sliders and box are reached as the rest of the menu is: the arrows (or the pad)
// move the focus onto them, left and right move a slider, Return toggles the box, a tap sets a
// slider where it lands; every change is in the save when the game is opened again.
TEST(SettingsPanel, KeysThePadAndATapChangeTheSettingsAndTheSaveKeepsThem) {
    fs::path dir = fs::temp_directory_path() / ("rodaz_settings_keys_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "s.db").string();
    std::string error;
    {
        auto rt = app::Runtime::create({"", path, 1}, error);
        ASSERT_TRUE(rt) << error;
        eng::World& world = rt->world;
        ASSERT_TRUE(world.loadSceneNow("NewMainMenu", error)) << error;
        world.step(1.0f / 60);
        fe::PlayerSettings settings = fe::PlayerSettings::load(world.store());
        fe::SettingsPanel panel(world, settings);
        fe::InputMapper input(world);
        input.setScreen({1280, 720});
        input.setOwnControls(&panel);
        pic::Picture shown = pic::buildPicture(world, input.screen()); // the window's, after each step
        EXPECT_TRUE(panel.shown(input.screen()).empty()) << "the main menu has no sliders";
        input.keyDown(shown, "3"); // Settings
        input.keyUp(shown, "3");
        world.step(1.0f / 60);
        shown = pic::buildPicture(world, input.screen());
        ASSERT_EQ(panel.shown(input.screen()).size(), 3u);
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
        // The first press lands on New store; then New upgrades, Rewards and the music slider.
        for (int i = 0; i < 4; ++i)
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
        press("DownArrow");
        ASSERT_TRUE(input.focused(shown)) << "past the box the focus is on the buttons again";
        // A tap at the middle of the music slider's track sets it to half.
        const pic::Rect track = panel.shown(input.screen())[fe::SettingsPanel::Music].rect;
        const eng::Vec2 middle{track.center().x, 720 - track.center().y};
        input.pointer(shown, fe::PointerPhase::Down, -1, middle);
        input.pointer(shown, fe::PointerPhase::Up, -1, middle);
        EXPECT_EQ(settings.music, 50);
        EXPECT_EQ(world.store().getInt(game::keys::Coin), 0) << "no game key was written";
    }
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    fe::PlayerSettings back = fe::PlayerSettings::load(*store);
    EXPECT_EQ(back.music, 50);
    EXPECT_EQ(back.effects, 90);
    EXPECT_TRUE(back.fullScreen);
    store.reset();
    fs::remove_all(dir);
}

} // namespace

#endif
