// The focus that keys and the pad move, through the window's frame with no display: it shows on
// every screen from its first frame, on a control that does something; the arrows go to the
// control that lies that way and turn the pages past the last one; Escape leaves a screen; a
// number stays with its button; the mouse passing over a button puts the focus on it; a key held
// down lights its button as a finger does.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/Json.h"
#include "engine/core/ProcessValues.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "frontend/frame/Frame.h"
#include "frontend/hud/Settings.h"
#include "game/menus/NewLevelSelection.h"
#include "game/vocabulary/Keys.h"
#include "tests/support/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

/// One scene in a headless window: the frame's own picture, input and focus.
struct Window {
    std::unique_ptr<app::Runtime> rt;
    std::unique_ptr<eng::testkit::HeadlessPlatform> platform;
    std::unique_ptr<fe::Frame> frame;

    /// `tourSeen`: a level starts at her controls, its opening tour seen before.
    explicit Window(const std::string& scene, const std::string& settingsFile = "", bool tourSeen = false) {
        std::string error;
        rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        EXPECT_TRUE(rt) << error;
        if (!rt) return;
        EXPECT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", tourSeen, error)) << error;
        EXPECT_TRUE(rt->world.loadSceneNow(scene, error)) << error;
        platform = std::make_unique<eng::testkit::HeadlessPlatform>(false);
        platform->expectInterface = false; // a cinematic or a loading screen may draw none
        fe::FrameOptions options;
        options.uncapped = true;
        options.settingsFile = settingsFile;
        frame = std::make_unique<fe::Frame>(rt->world, *platform, options);
    }
    ~Window() {
        if (frame) frame->finishDrawing();
        std::string error;
        eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
    }
    const pic::Picture& shown() const { return frame->picture(); }
    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ(frame->run(), fe::Frame::Outcome::Going);
    }
    /// A key pressed and let go between two frames, as the platform reports it.
    void press(const std::string& key) {
        platform->events.push_back([key](fe::PlatformEvents& to) {
            to.key(key, true, false);
            to.key(key, false, false);
        });
        run(2);
    }
    std::string focus() const {
        const pic::Element* e = shown().focus();
        return e ? e->widget->gameObject().path() : "";
    }
    const pic::Element* element(const std::string& path) const {
        const eng::GameObject* o = rt->world.scene().find(path);
        const eng::Widget* w = o ? o->getComponent<eng::Widget>() : nullptr;
        return w ? shown().elementOf(*w) : nullptr;
    }
};

bool stickShown(const pic::Picture& p) {
    for (const pic::Element& e : p.elements)
        if (e.kind == pic::Element::Kind::Stick && e.tapReachable) return true;
    return false;
}

/// What must hold of a screen's first frame: where the arrows move a focus, it shows, on a
/// control a tap reaches, not greyed while anything else is not.
void expectFocusShown(const Window& w, const std::string& screen) {
    const pic::Picture& p = w.shown();
    size_t reachable = 0, lively = 0, marked = 0;
    for (const pic::Element& e : p.elements) {
        marked += e.focused;
        if ((e.kind != pic::Element::Kind::Button && e.kind != pic::Element::Kind::Carousel) ||
            !e.tapReachable)
            continue;
        ++reachable;
        lively += !e.greyed;
    }
    if (stickShown(p)) {
        EXPECT_EQ(marked, 0u) << screen << ": in play the arrows are the stick's, no focus shows";
        return;
    }
    if (reachable == 0 && w.frame->input().focusedControl() < 0)
        return; // nothing to focus (a loading screen)
    EXPECT_EQ(marked + (w.frame->input().focusedControl() >= 0), 1u)
        << screen << ": one focus from the first frame";
    const pic::Element* f = p.focus();
    if (!f) return;
    EXPECT_TRUE(f->tapReachable) << screen;
    if (lively > 0) {
        EXPECT_FALSE(f->greyed) << screen << ": " << f->widget->gameObject().path() << " is greyed";
    }
    EXPECT_FALSE(f->back && reachable > 1) << screen << ": the focus starts on the way out";
}

TEST(Focus, EveryScreenShowsItsFocusFromItsFirstFrame) {
    std::ifstream f(std::string(RODAZ_DATA_DIR) + "/build.json");
    const eng::Json build = eng::Json::parse(f);
    int screens = 0;
    for (const auto& name : build["scenes"]) {
        const std::string scene = name.get<std::string>();
        Window w(scene);
        ASSERT_TRUE(w.frame);
        w.run();
        expectFocusShown(w, scene);
        ++screens;
    }
    EXPECT_EQ(screens, int(build["scenes"].size()));

    // The screens opened over others: the settings and the erase question, the store's
    // upgrades, a level's pause menu and its death screen.
    struct Opened {
        const char* scene;
        std::vector<const char*> keys;
    } opened[] = {{"NewMainMenu", {"3"}},
                  {"NewMainMenu", {"3", "7"}},
                  {"UltraStore", {"3"}},
                  {"Lvl1", {"Escape"}},
                  {"Lvl1", {"Escape", "3"}}};
    for (const Opened& o : opened) {
        Window w(o.scene, "", true);
        w.run(5);
        std::string what = o.scene;
        for (const char* k : o.keys) {
            w.press(k);
            what += std::string(" ") + k;
        }
        // A new screen's first frame: the picture the keys' last frame was drawn from.
        expectFocusShown(w, what);
    }
}

TEST(Focus, TheLevelSelectionsArrowsGoWhereTheyPointAndTurnThePage) {
    Window w("NewLevelSelection");
    w.run();
    EXPECT_EQ(w.focus(), "Strip/Page1/PlayLv1") << "not the greyed arrow before the first page";
    w.press("LeftArrow");
    EXPECT_EQ(w.focus(), "Controls/Previous")
        << "the arrow to the left, greyed or not, not the main menu above";
    w.press("RightArrow");
    EXPECT_EQ(w.focus(), "Controls/Next")
        << "right from the left arrow is the right arrow, not the main menu";
    auto* strip = w.rt->world.scene().find("Strip")->getComponent<game::NewLevelSelection>();
    ASSERT_TRUE(strip);
    const int page = strip->x;
    w.press("RightArrow");
    EXPECT_EQ(strip->x, page + 1) << "right on the right arrow turns the page";
    EXPECT_EQ(w.focus(), "Controls/Next");
    w.press("Escape");
    w.run(3);
    EXPECT_EQ(w.rt->world.sceneName(), "NewMainMenu") << "Escape goes back";
}

TEST(Focus, TheStoresGoodsTakeTheArrowsAndItsNumbersStayWithTheirButtons) {
    Window w("UltraStore");
    w.run();
    EXPECT_EQ(w.focus(), "ShopScreen/SwipeControlShop") << "the goods, to browse";
    auto* pages = w.rt->world.scene().find("ShopScreen/SwipeControlShop")->getComponent<eng::Carousel>();
    ASSERT_TRUE(pages);
    w.press("RightArrow");
    EXPECT_EQ(pages->currentPage(), 1) << "left and right turn the focused goods";
    w.press("LeftArrow");
    EXPECT_EQ(pages->currentPage(), 0);
    w.press("UpArrow");
    EXPECT_EQ(w.focus(), "Tabs/ShopTab");
    w.press("DownArrow");
    EXPECT_EQ(w.focus(), "ShopScreen/SwipeControlShop") << "down leaves the tab";

    // The Shop tab's number is the same when the refill becomes affordable.
    const int shopNumber = w.element("Tabs/ShopTab")->number;
    const int buyNumber = w.element("ShopScreen/BuyButton")->number;
    EXPECT_GT(shopNumber, 0);
    EXPECT_GT(buyNumber, 0) << "the greyed Buy keeps a number of its own";
    EXPECT_FALSE(w.element("ShopScreen/BuyButton")->keyReachable()) << "which reaches nothing while greyed";
    w.rt->world.store().setInt(game::keys::Coin, 5000); // as a reward would while it shows
    w.run(3);
    ASSERT_TRUE(w.element("ShopScreen/BuyButton")->tapReachable) << "affordable now";
    EXPECT_EQ(w.element("Tabs/ShopTab")->number, shopNumber);
    EXPECT_EQ(w.element("ShopScreen/BuyButton")->number, buyNumber);
    w.press("DownArrow");
    EXPECT_EQ(w.focus(), "ShopScreen/BuyButton") << "down from the goods to Buy";
    w.press("Escape");
    w.run(3);
    EXPECT_EQ(w.rt->world.sceneName(), "NewMainMenu") << "Escape leaves the store";
}

TEST(Focus, TheSettingsSwitchTakesLeftAndRightAndASliderMovesFiveAPress) {
    const fs::path file = fs::temp_directory_path() / ("rodaz_focus_" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    auto kept = [&] { return fe::PlayerSettings::load(eng::ConfigFile(file.string())); };
    {
        Window w("NewMainMenu", file.string());
        w.run();
        EXPECT_EQ(w.focus(), "Canvas/PlayButton");
        w.press("3");
        for (int i = 0; i < 10 && w.frame->input().focusedControl() != int(fe::SettingsPanel::Music); ++i)
            w.press("DownArrow");
        ASSERT_EQ(w.frame->input().focusedControl(), int(fe::SettingsPanel::Music));
        const int music = kept().music;
        // A press held long enough for the keyboard's repeats moves it by one step of five.
        w.platform->events.push_back([](fe::PlatformEvents& to) {
            to.key("RightArrow", true, false);
            for (int i = 0; i < 5; ++i)
                to.key("RightArrow", true, true);
        });
        w.run(3);
        w.platform->events.push_back([](fe::PlatformEvents& to) { to.key("RightArrow", false, false); });
        w.run();
        EXPECT_EQ(kept().music, music + fe::SettingsPanel::kStep);
        EXPECT_EQ(fe::SettingsPanel::kStep, 5);
        w.press("DownArrow");
        EXPECT_EQ(w.frame->input().focusedControl(), int(fe::SettingsPanel::Effects)) << "the rows in order";
        w.press("DownArrow");
        ASSERT_EQ(w.frame->input().focusedControl(), int(fe::SettingsPanel::FullScreen));
        w.press("RightArrow");
        EXPECT_TRUE(kept().fullScreen) << "right switches it on";
        w.press("RightArrow");
        EXPECT_TRUE(kept().fullScreen) << "and keeps it on";
        w.press("LeftArrow");
        EXPECT_FALSE(kept().fullScreen) << "left switches it off";
        EXPECT_EQ(w.frame->input().focusedControl(), int(fe::SettingsPanel::FullScreen))
            << "and the focus stays: left never moves to Erase progress";
        EXPECT_EQ(w.focus(), "");
    }
    fs::remove(file);
}

TEST(Focus, TheMousePassingOverAButtonPutsTheFocusOnIt) {
    Window w("NewMainMenu");
    w.run();
    const pic::Element* quit = w.element("Canvas/QuitButton");
    ASSERT_TRUE(quit);
    const eng::Vec2 at{quit->rect.center().x, 720 - quit->rect.center().y};
    w.platform->events.push_back(
        [at](fe::PlatformEvents& to) { to.pointer(fe::PointerPhase::Move, -1, at); });
    w.run();
    EXPECT_EQ(w.focus(), "Canvas/QuitButton");
    w.press("UpArrow");
    EXPECT_EQ(w.focus(), "Canvas/SettingsButton") << "the keys go on from where the mouse left it";
}

TEST(Focus, AHeldGuardKeyLightsItsButtonAsAHeldFingerDoes) {
    Window w("Lvl1", "", true);
    w.run(10);
    const eng::Button* guard = nullptr;
    for (const pic::Element& e : w.shown().elements)
        if (e.action == "guard") guard = static_cast<const eng::Button*>(e.widget);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(w.frame->input().isHeld(*guard));
    w.platform->events.push_back([](fe::PlatformEvents& to) { to.key("L", true, false); });
    w.run(5);
    EXPECT_TRUE(w.frame->input().isHeld(*guard)) << "lit while L is held";
    w.platform->events.push_back([](fe::PlatformEvents& to) { to.key("L", false, false); });
    w.run(2);
    EXPECT_FALSE(w.frame->input().isHeld(*guard));
}

} // namespace

#else
TEST(Frontend, Focus) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
