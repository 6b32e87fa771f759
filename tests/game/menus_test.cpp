// Menus on the real scene files and the real store: the order in which each screen saves a
// purchase, the pause signal stopping game time, the store-page links and the advert identifier.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/content/StateDump.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "game/GameTypes.h"
#include "game/menus/AdsCall.h"
#include "game/menus/ButtonsScript.h"
#include "game/menus/SceneLoad.h"
#include "game/menus/StoreDetails.h"

namespace fs = std::filesystem;

namespace {

/// A fresh folder per test.
fs::path freshDir(const std::string& name) {
    // The process id keeps test programs running side by side apart. Within one process the same
    // name gives the same path, and whatever is there is deleted first, so a store in that folder
    // must be closed before the name is used again.
    fs::path d = fs::temp_directory_path() / ("rodaz-menus-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Runs one or more SQL statements on a connection of its own. It returns void because ASSERT_EQ
// leaves the function with a plain return.
void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message belongs to SQLite and is freed on the next line, so it is copied first. The
    // assertion comes last, after the close, so that a failing statement does not leave the
    // connection open.
    std::string why = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

/// Keys in the order the store file received them, read through a connection of its own.
std::vector<std::string> journal(const fs::path& file) {
    // Stays empty when the file cannot be opened, which a caller sees as no writes.
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return keys;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM journal ORDER BY n", -1, &s, nullptr);
    // A failed prepare leaves the statement null; the loop is then skipped, and sqlite3_finalize
    // accepts null.
    while (s && sqlite3_step(s) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return keys;
}

/// One run of the game on the real data folder.
struct MenuRun {
    // Null when creation failed; the other methods go through it without checking.
    std::unique_ptr<app::Runtime> rt;

    // The default path is SQLite's in-memory database, so such a run starts with an empty store
    // and leaves no file. Process-wide values are reset before the runtime is made, because
    // statics outlive the runtime of an earlier case.
    explicit MenuRun(const std::string& savePath = ":memory:") {
        game::resetProcessValues();
        std::string error;
        rt = app::Runtime::create({app::defaultDataDir(), savePath, 1}, error);
        // ASSERT cannot be used in a constructor, as it returns from the function; hence EXPECT
        // here and the null check on the next line.
        EXPECT_NE(rt, nullptr) << error;
        if (rt) rt->world.log().setRecording(true);
    }
    eng::World& world() { return rt->world; }
    // Steps one frame after loading, so the scene has run once before a test looks at it or
    // presses anything.
    void load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(world().loadSceneNow(scene, error)) << error;
        frames(1);
    }
    // Sixty frames make one second of unscaled time.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world().step(1.0f / 60.0f);
    }
    // The path must name an object in the current scene, because the result is a reference. Fetch
    // it again after a scene change rather than keeping it.
    eng::GameObject& object(const std::string& path) {
        eng::GameObject* o = world().scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Goes through the button's own click, which must report success, and then steps a frame so
    // that effects handled per frame are visible to the caller.
    void press(const std::string& path) {
        auto* b = object(path).getComponent<eng::Button>();
        ASSERT_NE(b, nullptr) << path;
        std::string error;
        ASSERT_TRUE(b->click(&error)) << error;
        frames(1);
    }
    // Counts log entries, not occurrences: one error holding the text twice adds one. Warnings and
    // plain messages are ignored.
    size_t errorsContaining(const std::string& needle) {
        size_t n = 0;
        for (auto& e : world().log().entries())
            if (e.kind == eng::LogKind::Error && e.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

} // namespace

// Every generation writes the balance and the item in its own order, and only once per purchase.
TEST(MenusStore, EachScreenSavesItsPurchaseInItsOwnOrder) {
    struct Case {
        const char* scene;
        int coins;
        std::vector<const char*> presses; // the last one buys
        const char* carousel;             // set to `page` before buying, when given
        int page;
        std::vector<std::string> writes;
        int coinsAfter;
    };
    const Case cases[] = {
        {"UltraStore", 101, {"ShopScreen/BuyButton"}, nullptr, 0, {"Coin", "Health"}, 1},
        {"UltraStore",
         20001,
         {"Tabs/UpgradeTab", "UpgradeScreen/BuyButton"},
         "UpgradeScreen/SwipeControlUpgrade",
         3,
         {"Coin", "Sword"},
         1},
        {"NewStore", 100, {"ShopScreen/BuyActive"}, nullptr, 0, {"Coin", "Health"}, 0},
        {"NewUpgrades", 10000, {"UpgradeScreen/BuyActive"}, nullptr, 0, {"Coin", "Chest"}, 0},
        {"OldStore", 700, {"Shop/WhiteGemBuyActive"}, nullptr, 0, {"Coin", "WhiteGem"}, 200},
        {"OldUpgrades", 20001, {"Upgrades/SwordUpgradeActive"}, nullptr, 0, {"Sword", "Coin"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.writes[1]);
        fs::path dir = freshDir("order");
        fs::path file = dir / "save.db";
        rawSql(file, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        {
            MenuRun run(file.string());
            // Noted from outside while the game plays: a save holding SQL of its own is refused.
            rawSql(file, "CREATE TABLE journal(n INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT);"
                         "CREATE TRIGGER noted AFTER INSERT ON store BEGIN INSERT INTO journal(key) "
                         "VALUES(NEW.key); END;");
            run.world().store().setInt("Coin", c.coins);
            run.load(c.scene);
            for (size_t i = 0; i + 1 < c.presses.size(); ++i)
                run.press(c.presses[i]);
            if (c.carousel) {
                run.object(c.carousel).getComponent<eng::Carousel>()->setPage(c.page);
                run.frames(1);
            }
            size_t before = journal(file).size();
            run.press(c.presses.back());
            std::vector<std::string> all = journal(file);
            EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.writes);
            EXPECT_EQ(run.world().store().getInt("Coin"), c.coinsAfter);
            EXPECT_EQ(run.world().store().getInt(c.writes[0] == "Coin" ? c.writes[1] : c.writes[0]), 1);
        }
        fs::remove_all(dir);
    }
}

namespace {
/// Stands in for a level manager: turns the pause signal into the time scale every frame.
struct StandInManager : eng::Behaviour {
    // Found once in start(); if the scene has no panel the reference stays empty and time runs
    // normally.
    eng::Ref<game::ButtonsScript> panel;
    bool fired = false;
    void start() override {
        panel = scene().findComponent<game::ButtonsScript>();
        // A continuation that falls due half a second after the start in game time, used to show
        // whether waiting work is held back by a pause.
        after(0.5f, [this] { fired = true; });
    }
    // The pause can end only because frame() still runs while the time scale is 0: that is where
    // the scale is set back to 1.
    void frame() override { time().timeScale = panel && panel->OnPause ? 0.0f : 1.0f; }
};
} // namespace

// Shows that a pause freezes both the game clock and a pending continuation, and that both go on
// from where they stopped.
TEST(MenusPanel, PauseStopsGameTimeUntilResumed) {
    MenuRun run;
    run.load("ArenaMenusPanel");
    // The component is added before the object is woken, so the manager is in place when its
    // start() is due.
    eng::GameObject* o = run.world().scene().createObject("Manager");
    auto* manager = o->addComponent<StandInManager>();
    run.world().scene().wake(o);
    // Well short of the half second, so the continuation is still pending when the pause begins.
    run.frames(6); // 0.1 s of play
    run.press("LevelPanel/NormalCanvas/PauseButton");
    // Read after press() has stepped its frame, in which the manager set the scale to 0. From here
    // the clock gains nothing, which is why exact equality can be asked for below.
    const double pausedAt = run.world().time().time;
    run.frames(120); // two seconds paused
    EXPECT_EQ(run.world().time().timeScale, 0.0f);
    EXPECT_DOUBLE_EQ(run.world().time().time, pausedAt);
    EXPECT_FALSE(manager->fired) << "a continuation ran while paused";
    run.press("LevelPanel/PauseMenu/Resume");
    // Forty frames are about 0.67 s, enough for the remaining wait and for the clock to pass
    // pausedAt + 0.5, even if the frame in press() still counted as paused.
    run.frames(40);
    EXPECT_EQ(run.world().time().timeScale, 1.0f);
    EXPECT_GT(run.world().time().time, pausedAt + 0.5);
    EXPECT_TRUE(manager->fired);
}

// The link buttons open only the http(s) addresses the settings hold, never anything else.
TEST(MenusLinks, OnlyWebAddressesFromTheSettingsAreOpened) {
    // Both links are tried twice, so a good address appears twice in `opened` and a refused one
    // adds two to `errors`.
    struct Case {
        const char* name;
        const char* settings; // null: no settings file
        std::vector<std::string> opened;
        size_t errors;
    };
    // With both links good, the four clicks open Karvash, Tsr, Karvash, Tsr. In "http" the ftp
    // address is refused twice, leaving two openings and two errors. The "shell" addresses start
    // with https and are still refused for the characters they carry. A number in place of text,
    // an absent key, broken JSON and an absent file each count as an error on every click.
    const Case cases[] = {
        {"https",
         R"j({"KarvashStorePage": "https://example.com/karvash", "TsrStorePage": "https://example.com/tsr"})j",
         {"https://example.com/karvash", "https://example.com/tsr", "https://example.com/karvash",
          "https://example.com/tsr"},
         0},
        {"http",
         R"j({"KarvashStorePage": "http://example.com/k", "TsrStorePage": "ftp://example.com/t"})j",
         {"http://example.com/k", "http://example.com/k"},
         2},
        {"script",
         R"j({"KarvashStorePage": "javascript:alert(1)", "TsrStorePage": "file:///etc/passwd"})j",
         {},
         4},
        {"shell",
         R"j({"KarvashStorePage": "https://example.com/$(reboot)", "TsrStorePage": "https://a.com/x;ls"})j",
         {},
         4},
        {"missing", R"j({"KarvashStorePage": 7})j", {}, 4},
        {"malformed", R"j({"KarvashStorePage": "https://example.com")j", {}, 4},
        {"absent", nullptr, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        run.load("NewMainMenu");
        fs::path dir = freshDir(std::string("links-") + c.name);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any button reads it.
        if (c.settings) std::ofstream(dir / "settings.json") << c.settings;
        // Done after loading: the scene comes from the real data folder, and the links must then
        // look for their settings in the new one, which holds nothing else.
        run.world().setDataDir(dir.string());
        run.press("Canvas/KarvashButton");
        run.press("Canvas/TsrButton");
        std::string error;
        // The second route to the same two links: the operations on the menu object, called
        // without the canvas buttons.
        ASSERT_TRUE(eng::Button::invoke(run.object("Menu"), "ButtonsScript.OnKarvashClick", 0, &error))
            << error;
        ASSERT_TRUE(eng::Button::invoke(run.object("Menu"), "ButtonsScript.OnTsrClick", 0, &error)) << error;
        EXPECT_EQ(run.world().app().openedUrls, c.opened);
        EXPECT_EQ(run.errorsContaining("settings.json"), c.errors);
        fs::remove_all(dir);
    }
}

// Uses the real data folder unchanged, so it fails if the settings delivered with the game lose an
// address or hold one that is refused.
TEST(MenusLinks, TheShippedSettingsOpenBothPages) {
    MenuRun run;
    run.load("NewMainMenu");
    run.press("Canvas/KarvashButton");
    run.press("Canvas/TsrButton");
    ASSERT_EQ(run.world().app().openedUrls.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; plain
    // http would fail here.
    for (auto& url : run.world().app().openedUrls)
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(run.errorsContaining(""), 0u);
}

// iPhone has an identifier of its own, while Android and desktop Linux share the other.
TEST(MenusAdverts, TheGameIdentifierFollowsThePlatform) {
    const std::pair<const char*, const char*> cases[] = {
        {"IPhonePlayer", "5012344"}, {"Android", "5012345"}, {"LinuxPlayer", "5012345"}};
    for (auto& [platform, id] : cases) {
        SCOPED_TRACE(platform);
        MenuRun run;
        // Set before the scene loads, because the identifier is expected to be chosen by the time
        // load() returns.
        run.world().app().platform = platform;
        run.load("Reward");
        auto* ads = run.object("Adverts").getComponent<game::AdsCall>();
        ASSERT_NE(ads, nullptr);
        EXPECT_EQ(ads->gameID, id);
        EXPECT_NE(ads->BScript.get(), nullptr);
    }
}

TEST(MenusAdverts, NoAdvertServiceLeavesTheLevelPausedOnThePauseMenu) {
    // A build without an advertising service must not strand the player in a paused level.
    for (const char* load : {"AdsCall.LoadRewardedAd", "AdsCall.LoadReviveRewardedAd"}) {
        // The ordinary and the revive advert have separate operations, and both must fall back in
        // the same way.
        SCOPED_TRACE(load);
        MenuRun run;
        run.load("ArenaMenusPanel");
        // Removed after the scene has loaded and before the advert is asked for, so the request
        // itself meets the absent service.
        run.world().setAds(nullptr);
        std::string error;
        ASSERT_TRUE(eng::Button::invoke(run.object("LevelPanel"), load, 0, &error)) << error;
        run.frames(1);
        auto* panel = run.object("LevelPanel").getComponent<game::ButtonsScript>();
        EXPECT_TRUE(panel->OnPause);
        EXPECT_TRUE(run.object("LevelPanel/PauseMenu").activeSelf());
        // Exactly one message: the failure must be reported, and not again on the frame that
        // follows.
        EXPECT_EQ(run.errorsContaining("Advertising service unavailable"), 1u);
        // The level must also be playable again, so Resume has to clear the pause and bring back
        // the normal canvas.
        run.press("LevelPanel/PauseMenu/Resume");
        EXPECT_FALSE(panel->OnPause);
        EXPECT_TRUE(run.object("LevelPanel/NormalCanvas").activeSelf());
    }
}

// Places an enemy inside the gate first and the heroine far away, then moves her in, so that the
// scene change can be put down to her alone.
TEST(MenusScenes, OnlyTheHeroineEnteringStartsLevelTwo) {
    MenuRun run;
    run.load("ArenaMenusPanel");
    eng::Scene& s = run.world().scene();
    // Returns the object before it is woken, so a caller can still add behaviours to it, as the
    // gate needs.
    auto body = [&](const char* name, const char* tag, eng::Vec3 at, bool trigger) {
        eng::GameObject* o = s.createObject(name);
        o->setTag(tag);
        o->setPosition(at);
        auto* c = o->addComponent<eng::SphereCollider>();
        c->isTrigger = trigger;
        c->radius = 0.5f;
        return o;
    };
    eng::GameObject* gate = body("Gate", "", {0, 0, 0}, true);
    gate->addComponent<game::StartLv2>();
    s.wake(gate);
    // Centres 0.2 apart with radii of 0.5 overlap from the start, so the gate has thirty frames in
    // which to react wrongly.
    s.wake(body("Crate", "Enemy", {0.2f, 0, 0}, false));
    eng::GameObject* heroine = body("Rodaz", "Player", {10, 0, 0}, false);
    s.wake(heroine);
    run.frames(30);
    EXPECT_EQ(run.world().sceneName(), "ArenaMenusPanel");
    // Now 0.3 from the gate's centre, well within the two radii's sum of 1.0.
    heroine->setPosition({0.3f, 0, 0});
    run.frames(5);
    EXPECT_EQ(run.world().sceneName(), "Lvl2");
    EXPECT_EQ(run.world().sceneNumber(), 4);
}

// Each play control loads its level by the build order; level 1 goes through the loading screen.
TEST(MenusScenes, PlayControlsLoadTheirLevels) {
    // A fresh run per level, since a press leaves the selection screen.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        MenuRun run;
        // With 7 saved, all eight play controls are expected to respond, level 8 included.
        run.world().store().setInt("Level", 7);
        run.load("NewLevelSelection");
        const std::string page = "Strip/Page" + std::to_string(n) + "/PlayLv" + std::to_string(n);
        run.press(page);
        // Extra frames beyond the one in press() let the loading screen hand over to level 1.
        run.frames(3);
        EXPECT_EQ(run.world().sceneName(), "Lvl" + std::to_string(n));
    }
}

namespace {
/// One screen generation as the price table sees it.
struct Screen {
    const char* scene;
    const char* screen;            // the object holding the screen's behaviour
    const char* tab;               // pressed first to show the screen, or null
    const char* carousel;          // swipe control choosing the item, or null
    const char* itemField;         // "Type.field" choosing the item, or null
    // With a single entry the item is picked through `carousel` or `itemField` instead.
    std::vector<const char*> buy;  // operation per item (one for all when a single entry)
    std::vector<const char*> keys; // saved key per item
    // Runs parallel to `keys`: the same index means the same item.
    std::vector<int> prices;
    bool moreThanPrice; // affordable only above the price
};

// Selects the item by swiping or by writing the field. The old screens have neither, so nothing
// happens here and the item is decided by the operation called.
void choose(MenuRun& run, const Screen& s, int item) {
    if (s.carousel) run.object(s.carousel).getComponent<eng::Carousel>()->setPage(item);
    if (s.itemField) {
        std::string error;
        ASSERT_TRUE(eng::writePath(run.world(), std::string(s.screen) + "/" + s.itemField, item, error))
            << error;
    }
}
} // namespace

// Every item of every generation at the edge of its price: one coin short buys nothing, the
// smallest allowed balance buys exactly one and leaves the rest.
TEST(MenusStore, EveryPriceAtItsBoundary) {
    // The generations do not share one price list: OldStore asks 10000 for YellowGem, 1000 for
    // GreenGem and 50000 for BlueGem. Keys must match the saved text letter for letter, including
    // "Sheild", which OldUpgrades uses where the other upgrade screens save "Chest".
    const Screen screens[] = {
        {"UltraStore",
         "ShopScreen",
         nullptr,
         "ShopScreen/SwipeControlShop",
         nullptr,
         {"UltraShopScript.OnBuyPressed"},
         {"Health", "Mana", "WhiteGem", "YellowGem", "GreenGem", "BlueGem"},
         {100, 70, 500, 1000, 5000, 10000},
         true},
        {"NewStore",
         "ShopScreen",
         nullptr,
         nullptr,
         "NewShopScript.shopItemNumber",
         {"NewShopScript.Buy"},
         {"Health", "Mana", "WhiteGem", "YellowGem", "GreenGem", "BlueGem"},
         {100, 70, 500, 1000, 5000, 10000},
         false},
        {"OldStore",
         "Shop",
         nullptr,
         nullptr,
         nullptr,
         {"StoreScript.BuyHealth", "StoreScript.BuyMana", "StoreScript.BuyWG", "StoreScript.BuyYG",
          "StoreScript.BuyGG", "StoreScript.BuyBG"},
         {"Health", "Mana", "WhiteGem", "YellowGem", "GreenGem", "BlueGem"},
         {100, 70, 500, 10000, 1000, 50000},
         true},
        {"UltraStore",
         "UpgradeScreen",
         "Tabs/UpgradeTab",
         "UpgradeScreen/SwipeControlUpgrade",
         nullptr,
         {"UltraUpgradeScript.OnBuyPressed"},
         {"Chest", "Arm", "Leg", "Sword"},
         {10000, 10000, 10000, 20000},
         true},
        {"NewUpgrades",
         "UpgradeScreen",
         nullptr,
         nullptr,
         "NewUpgradeScript.shopItemNumber",
         {"NewUpgradeScript.Buy"},
         {"Chest", "Arm", "Leg", "Sword"},
         {10000, 10000, 10000, 20000},
         false},
        {"OldUpgrades",
         "Upgrades",
         nullptr,
         nullptr,
         nullptr,
         {"UpgradeScript.ClickedShieldUpgrade", "UpgradeScript.ClickedArmUpgrade",
          "UpgradeScript.ClickedLegUpgrade", "UpgradeScript.ClickedSwordUpgrade"},
         {"Sheild", "Arm", "Leg", "Sword"},
         {10000, 10000, 10000, 20000},
         true},
    };
    for (const Screen& s : screens) {
        for (size_t item = 0; item < s.keys.size(); ++item) {
            SCOPED_TRACE(std::string(s.scene) + " " + s.keys[item]);
            // For Health at 100 this is 101 where the balance must exceed the price, and 100 where
            // the exact price is enough.
            const int enough = s.prices[item] + (s.moreThanPrice ? 1 : 0);
            MenuRun run;
            run.world().store().setInt("Coin", enough - 1);
            run.load(s.scene);
            // The upgrade screen shares its scene with the shop and has to be shown before its
            // swipe control is used.
            if (s.tab) run.press(s.tab);
            choose(run, s, static_cast<int>(item));
            run.frames(1);
            const char* op = s.buy.size() == 1 ? s.buy[0] : s.buy[item];
            std::string error;
            // Success here means the operation was found and run, not that anything was sold; the
            // refusal shows in the unchanged balance and count.
            ASSERT_TRUE(eng::Button::invoke(run.object(s.screen), op, 0, &error)) << error;
            EXPECT_EQ(run.world().store().getInt("Coin"), enough - 1);
            EXPECT_EQ(run.world().store().getInt(s.keys[item]), 0);
            // The balance changes while the screen is open, so the purchase must go by the store's
            // present value and not one remembered from loading.
            run.world().store().setInt("Coin", enough);
            run.frames(1);
            ASSERT_TRUE(eng::Button::invoke(run.object(s.screen), op, 0, &error)) << error;
            // Leaves 1 coin on screens that need more than the price and 0 on the others.
            EXPECT_EQ(run.world().store().getInt("Coin"), enough - s.prices[item]);
            EXPECT_EQ(run.world().store().getInt(s.keys[item]), 1);
        }
    }
}

// References inside a template (the panel's to its own pages) point into each copy.
TEST(MenusPanel, EachTemplateCopyIsWiredInsideItself) {
    // Builds a tiny data folder with one template and a scene that uses it twice. MenuRun is not
    // used because it is bound to the real data folder.
    fs::path dir = freshDir("copies");
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << R"({"scenes": ["ArenaCopies"]})";
    // "Menu" and "Menu/Exit" are paths relative to the template's root, so copy "One" must get
    // One/Menu and copy "Two" Two/Menu. Were they looked up from the scene instead, both copies
    // could not end up with their own pages.
    std::ofstream(dir / "templates" / "Probe.json")
        << R"({"name": "Probe", "components": [{"type": "ButtonsScript", "PauseMenu": "Menu", "ExitCanvas": "Menu/Exit"}],
              "children": [{"name": "Menu", "children": [{"name": "Exit"}]}]})";
    std::ofstream(dir / "scenes" / "ArenaCopies.json")
        << R"({"objects": [{"name": "One", "template": "Probe"}, {"name": "Two", "template": "Probe"}]})";
    game::resetProcessValues();
    std::string error;
    auto rt = app::Runtime::create({dir.string(), ":memory:", 1}, error);
    ASSERT_NE(rt, nullptr) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("ArenaCopies", error)) << error;
    for (const char* copy : {"One", "Two"}) {
        SCOPED_TRACE(copy);
        const std::string root = copy;
        auto* panel = rt->world.scene().find(root)->getComponent<game::ButtonsScript>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->PauseMenu.get(), rt->world.scene().find(root + "/Menu"));
        EXPECT_EQ(panel->ExitCanvas.get(), rt->world.scene().find(root + "/Menu/Exit"));
    }
    // The runtime goes first, so nothing is still using the folder when it is deleted.
    rt.reset();
    fs::remove_all(dir);
}

// A menu behaviour placed with none of its links set runs, and every button operation on it is
// harmless: the screen leaves alone what it was not given.
TEST(MenusScenes, BehavioursWithoutTheirLinksNeverFail) {
    // Names as the type registry knows them; a behaviour that is renamed or no longer registered
    // fails at the lookup below.
    const char* types[] = {"ButtonsScript",      "ShowPauseItems",   "KarvashLink",    "LevelChecking",
                           "NewLevelSelection",  "SceneLoad",        "StartLv2",       "UltraShopScript",
                           "NewShopScript",      "StoreScript",      "UltraNewStore",  "NewStoreScript",
                           "UltraUpgradeScript", "NewUpgradeScript", "UpgradeScript",  "AdsCall",
                           "RewardScript",       "CarouselPages",    "ShownWithParent"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        MenuRun run;
        run.world().store().setInt("Coin", 100000);
        run.load("ArenaMenusPanel");
        const eng::TypeInfo* info = eng::TypeRegistry::instance().find(type);
        ASSERT_NE(info, nullptr);
        eng::GameObject* o = run.world().scene().createObject("Bare");
        // Created straight from the registry, so its fields hold their defaults and no scene file
        // has filled in a link.
        o->attach(info->create());
        run.world().scene().wake(o);
        run.frames(3);
        // Operations run back to back without a frame between them; the three frames afterwards
        // let whatever they asked for take effect.
        for (const auto& op : info->operations) {
            if (op.name == "QuitLevel") continue;
            op.call(*o->getComponentByName(type), 0);
        }
        run.frames(3);
        EXPECT_TRUE(run.world().hasScene());
        // Without its swipe control an ultra screen has nothing in view to sell.
        if (std::string(type).rfind("Ultra", 0) == 0 && std::string(type) != "UltraNewStore") {
            // The balance would cover any price in the tables above, so an unchanged value means
            // that nothing was sold, not that the money was short.
            EXPECT_EQ(run.world().store().getInt("Coin"), 100000);
        }
    }
}

// A saved count may be anything a 32-bit integer holds, but the shops never save one below zero:
// a count at the limit is full (the purchase is refused and spends nothing), and a count an older
// save left below zero counts as none, so a purchase makes it 1.
TEST(MenusStore, CountsAtThe32BitLimitAreFullAndNoneIsSavedBelowZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* scene;
        const char* screen;
        const char* op;
        const char* key;
        int price;
    };
    const Case cases[] = {
        {"OldStore", "Shop", "StoreScript.BuyWG", "WhiteGem", 500},
        {"NewStore", "ShopScreen", "NewShopScript.Buy", "Health", 100},
        {"UltraStore", "ShopScreen", "UltraShopScript.OnBuyPressed", "Health", 100},
    };
    struct Count {
        int before, after;
        bool charged;
    };
    const Count counts[] = {{kMax, kMax, false}, {-10, 1, true}, {std::numeric_limits<int>::min(), 1, true}};
    for (const Case& c : cases)
        for (const Count& n : counts) {
            SCOPED_TRACE(std::string(c.scene) + " from " + std::to_string(n.before));
            MenuRun run;
            run.world().store().setInt("Coin", kMax);
            run.world().store().setInt(c.key, n.before);
            run.load(c.scene);
            std::string error;
            ASSERT_TRUE(eng::Button::invoke(run.object(c.screen), c.op, 0, &error)) << error;
            EXPECT_EQ(run.world().store().getInt(c.key), n.after);
            EXPECT_EQ(run.world().store().getInt("Coin"), n.charged ? kMax - c.price : kMax);
        }
}
