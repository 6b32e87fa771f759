// The keys a player gives the fight's actions, the pause and the four ways: a key goes to one
// action only (another's is refused, naming it), never a menu key or the window's own, a reset
// brings every default back; the settings file keeps them, and an entry in it that cannot stand
// is told once with the file and the entry and changes nothing else. Buttons show the keys and
// answer them, letters named as the keyboard's layout prints them.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include "engine/content/Words.h"
#include "engine/services/ConfigFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/Settings.h"
#include "frontend/picture/KeyBindings.h"
#include "tests/support/Level1Window.h"

namespace {

namespace fs = std::filesystem;
using Refusal = pic::KeyBindings::Refusal;

// One table played in order on one set of bindings: each step asks for a key and says what comes
// of it and which key the row has after.
TEST(KeyBindings, AKeyGoesToOneActionNeverAMenusOrTheWindowsAndResetBringsTheDefaults) {
    pic::KeyBindings keys;
    EXPECT_TRUE(keys.allDefault());
    EXPECT_EQ(keys.keyOf("strike"), "J");
    EXPECT_EQ(keys.keyOf("pause"), "Escape");
    EXPECT_EQ(keys.keyOf("up"), "W");
    struct Step {
        const char* row;
        const char* key;
        Refusal result;
        const char* holder; // who keeps it, when taken
        const char* after;  // the row's key after
    } steps[] = {
        {"strike", "P", Refusal::None, "", "P"},
        {"swing", "P", Refusal::Taken, "strike", "K"},
        {"swing", "J", Refusal::None, "", "J"}, // strike's old key is free again
        {"strike", "J", Refusal::Taken, "swing", "P"},
        {"strike", "P", Refusal::None, "", "P"}, // its own key again: no change
        {"power", "W", Refusal::Taken, "up", "I"},
        {"up", "Z", Refusal::None, "", "Z"},
        {"power", "W", Refusal::None, "", "W"}, // up let it go
        {"guard", "Return", Refusal::MenusKey, "", "L"},
        {"guard", "Space", Refusal::MenusKey, "", "L"},
        {"guard", "LeftArrow", Refusal::MenusKey, "", "L"},
        {"guard", "5", Refusal::MenusKey, "", "L"}, // the numbers reach the screens' buttons
        {"guard", "F11", Refusal::WindowsOwn, "", "L"},
        {"guard", "p", Refusal::NotAKey, "", "L"},
        {"guard", "", Refusal::NotAKey, "", "L"},
        {"guard", "LeftShift", Refusal::None, "", "LeftShift"},
        {"jump", "Q", Refusal::NoSuchRow, "", ""},
        {"pause", "Escape", Refusal::None, "", "Escape"},
        {"pause", "Backspace", Refusal::None, "", "Backspace"},
        {"strike", "Escape", Refusal::MenusKey, "", "P"},
        {"pause", "Escape", Refusal::None, "", "Escape"}, // its own default, though a menu key
    };
    for (const Step& s : steps) {
        std::string holder;
        EXPECT_EQ(keys.bind(s.row, s.key, &holder), s.result) << s.row << " <- '" << s.key << "'";
        EXPECT_EQ(holder, s.holder) << s.row << " <- '" << s.key << "'";
        EXPECT_EQ(keys.keyOf(s.row), s.after) << s.row << " <- '" << s.key << "'";
    }
    // No two rows share a key, whatever was asked.
    std::set<std::string> seen;
    for (const pic::Rebindable& r : pic::rebindables())
        EXPECT_TRUE(seen.insert(keys.keyOf(r.name)).second) << keys.keyOf(r.name) << " twice";
    // The stick follows the ways' keys, and the arrows stay with it.
    auto pushes = [&](const std::string& key) {
        for (const pic::StickBinding& b : keys.stickBindings())
            if (b.key == key) return b.way;
        return eng::Vec2{};
    };
    EXPECT_EQ(pushes("Z").y, 1);
    EXPECT_EQ(pushes("UpArrow").y, 1);
    EXPECT_EQ(pushes("W").y, 0) << "W is power's now";
    keys.reset();
    EXPECT_TRUE(keys.allDefault());
    EXPECT_EQ(keys, pic::KeyBindings::defaults());
    EXPECT_EQ(keys.keyOf("strike"), "J");
    EXPECT_EQ(pushes("W").y, 1);
}

struct KeysFile : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rodaz_keys_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(KeysFile, TheKeysComeBackFromTheFileAndAreWrittenWithTheOtherSettings) {
    eng::Log log;
    {
        eng::ConfigFile file(path);
        fe::PlayerSettings s;
        s.music = 40;
        ASSERT_EQ(s.keys.bind("strike", "P"), Refusal::None);
        ASSERT_EQ(s.keys.bind("up", "Z"), Refusal::None);
        ASSERT_TRUE(s.save(file, log));
    }
    log.setRecording(true);
    const fe::PlayerSettings back = fe::PlayerSettings::load(eng::ConfigFile(path), &log);
    EXPECT_EQ(back.keys.keyOf("strike"), "P");
    EXPECT_EQ(back.keys.keyOf("up"), "Z");
    EXPECT_EQ(back.keys.keyOf("swing"), "K");
    EXPECT_EQ(back.music, 40);
    EXPECT_EQ(log.errorCount(), 0u);
    // Every action's key is written, so the file shows what can be changed.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const pic::Rebindable& r : pic::rebindables())
        EXPECT_NE(text.find(std::string("\"Key.") + r.name + "\""), std::string::npos) << r.name;
}

// Entries written by hand or by another version: each that cannot stand is one log line naming
// the file and the entry, its action keeps its default, and the rest of the file stands.
TEST_F(KeysFile, ADamagedOrUnknownEntryIsToldWithTheFileAndTheEntryAndIgnored) {
    struct Case {
        const char* what;
        const char* file;
        std::map<std::string, std::string> keys; // after loading
        std::vector<std::string> told;           // an entry named by each log line
    } cases[] = {
        {"two ways trade keys", R"({"Key.up": "S", "Key.down": "W"})", {{"up", "S"}, {"down", "W"}}, {}},
        {"an action no game has", R"({"Key.jump": "Q", "Key.strike": "P"})", {{"strike", "P"}}, {"Key.jump"}},
        {"a number for a key", R"({"Key.swing": 5})", {{"swing", "K"}}, {"Key.swing"}},
        {"an object for a key", R"({"Key.swing": {"key": "P"}})", {{"swing", "K"}}, {"Key.swing"}},
        {"no key's name",
         R"({"Key.swing": "Q!", "Key.guard": "p"})",
         {{"swing", "K"}, {"guard", "L"}},
         {"Key.swing", "Key.guard"}},
        {"a menu's key", R"({"Key.guard": "Return"})", {{"guard", "L"}}, {"Key.guard"}},
        {"the window's key", R"({"Key.guard": "F11"})", {{"guard", "L"}}, {"Key.guard"}},
        {"another's default", R"({"Key.power": "W"})", {{"power", "I"}, {"up", "W"}}, {"Key.power"}},
        {"one key asked twice",
         R"({"Key.strike": "P", "Key.swing": "P"})",
         {{"strike", "P"}, {"swing", "K"}},
         {"Key.swing"}},
        {"a refusal that frees a clash",
         R"({"Key.strike": "K", "Key.swing": "W"})",
         {{"strike", "J"}, {"swing", "K"}, {"up", "W"}},
         {"Key.swing", "Key.strike"}},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.file;
        eng::Log log;
        log.setRecording(true);
        eng::ConfigFile file(path);
        const fe::PlayerSettings s = fe::PlayerSettings::load(file, &log);
        for (const auto& [row, key] : c.keys)
            EXPECT_EQ(s.keys.keyOf(row), key) << c.what << ": " << row;
        EXPECT_EQ(log.errorCount(), c.told.size()) << c.what << ": " << log.lastError();
        for (const std::string& entry : c.told) {
            EXPECT_EQ(log.count(entry), 1u) << c.what << ": " << entry << " told once";
            for (const eng::LogEntry& e : log.entries())
                if (e.text.find(entry) != std::string::npos) {
                    EXPECT_NE(e.text.find(path), std::string::npos) << c.what << ": " << e.text;
                }
        }
        // Written again, the file holds keys that stand; only an action this game does not
        // know stays as it was (a newer version's), and is told again.
        ASSERT_TRUE(s.save(file, log));
        eng::Log again;
        again.setRecording(true);
        EXPECT_EQ(fe::PlayerSettings::load(eng::ConfigFile(path), &again).keys, s.keys) << c.what;
        EXPECT_EQ(again.errorCount(), again.count("no action has this name"))
            << c.what << ": " << again.lastError();
    }
}

// A letter's key is named as the keyboard's layout prints it at its place; other keys as the
// language names them; a sentence's {key_A} is A's place so named.
TEST(KeyNames, ALettersKeyIsNamedAsTheLayoutPrintsItAndOthersAsTheLanguageSays) {
    eng::Words fr = eng::Words::load(RODAZ_DATA_DIR, "fr");
    EXPECT_EQ(fe::keyCap(fr, "W"), "W") << "no layout told: the place's own letter";
    // AZERTY: Z where W lies, Q where A lies, A where Q lies.
    fr.setLayout([](const std::string& place) {
        return place == "W" ? "Z" : place == "A" ? "Q" : place == "Q" ? "A" : place;
    });
    struct Case {
        const char* key;
        const char* shown;
    } cases[] = {{"W", "Z"}, {"A", "Q"}, {"D", "D"}, {"1", "1"}, {"Escape", "Échap"}, {"LeftShift", "Maj"}};
    for (const Case& c : cases)
        EXPECT_EQ(fe::keyCap(fr, c.key), c.shown) << c.key;
    EXPECT_EQ(fr.say("store.turn_hint"), "Utilisez < et > (ou Q et D)");
}

// In a level the buttons show the player's keys and answer them, the stick follows the ways'
// keys, and the old keys do nothing there any more.
struct Level1Keys : eng::testkit::Level1Window {};

TEST_F(Level1Keys, TheButtonsShowAndAnswerThePlayersKeys) {
    pic::KeyBindings mine;
    ASSERT_EQ(mine.bind("strike", "P"), Refusal::None);
    ASSERT_EQ(mine.bind("up", "Z"), Refusal::None);
    ASSERT_EQ(mine.bind("pause", "Backspace"), Refusal::None);
    keys = &mine;
    input->setBindings(&mine);
    look();
    auto keyOf = [&](const std::string& action) {
        for (const pic::Element& e : shown.elements)
            if (e.action == action) return e.key;
        return std::string("(none)");
    };
    EXPECT_EQ(keyOf("strike"), "P");
    EXPECT_EQ(keyOf("swing"), "K");
    EXPECT_EQ(keyOf("health"), "H") << "the scene's own key for it is the bindings' default";
    ASSERT_TRUE(shown.levelPause);
    EXPECT_EQ(shown.elementOf(*shown.levelPause)->key, "Backspace");
    EXPECT_FALSE(shown.keyTarget("J")) << "J strikes no more";
    // Z pushes the stick up, W no longer.
    const eng::Joystick* stick = rt->world.scene().findComponent<eng::Joystick>();
    ASSERT_TRUE(stick);
    for (auto [key, up] : {std::pair{"Z", 1.0f}, std::pair{"W", 0.0f}}) {
        input->keyDown(shown, key);
        frames(1);
        EXPECT_NEAR(stick->Vertical(), up, 1e-3) << key;
        input->keyUp(shown, key);
        frames(1);
    }
    // The pause's key pauses and resumes; Escape too, as the way back.
    for (const char* key : {"Backspace", "Escape"}) {
        input->keyDown(shown, key);
        input->keyUp(shown, key);
        frames(2);
        EXPECT_TRUE(shown.paused) << key << " pauses";
        input->keyDown(shown, key);
        input->keyUp(shown, key);
        frames(2);
        EXPECT_FALSE(shown.paused) << key << " resumes";
    }
    // The pad's Start is the pause's key.
    for (bool paused : {true, false}) {
        input->padButton(shown, "start", true);
        input->padButton(shown, "start", false);
        frames(2);
        EXPECT_EQ(shown.paused, paused) << "Start";
    }
}

} // namespace

#endif
