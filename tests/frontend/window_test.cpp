// The real window under a virtual X display: a picture of the arena shows its characters, the
// bar over a soldier, the interface's bars and buttons where the scene puts them; every scene of
// the game opens and shows its bars and panels where it says; real clicks and keys reach the
// game; and without any display `rodaz play` says so and plays headless.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/content/Words.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/gl/Screenshot.h"
#include "frontend/hud/Hud.h"
#include "frontend/hud/ItemIcons.h"
#include "frontend/hud/LevelCards.h"
#include "frontend/hud/RewardIcons.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/SceneView.h"
#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = RODAZ_BIN;
const std::string kFixtures = std::string(RODAZ_TEST_DIR) + "/frontend/data";

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

/// Takes a picture of a scene under xvfb-run; empty picture when that failed (with the output).
fe::Screenshot screenshot(const std::string& dataDir, const std::string& scene, int frames,
                          std::string& output) {
    fs::path png =
        fs::temp_directory_path() / ("rodaz_" + scene + "_" + std::to_string(std::rand()) + ".png");
    // Parallel tests each start their own server: begin the search for a free display number at
    // a place of our own, and try again if another server took it first.
    std::string cmd = "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                      " -s '-screen 0 1280x720x24' " + kBin + " --data " + dataDir + " play --scene " +
                      scene + " --save :memory: --screenshot " + png.string() + " --frames " +
                      std::to_string(frames);
    fe::Screenshot pic;
    for (int attempt = 0; attempt < 3 && pic.width == 0; ++attempt)
        if (testkit::runCommand(cmd, output) == 0) fe::readPng(png.string(), pic);
    fs::remove(png);
    return pic;
}

struct Rgb {
    int r, g, b;
};
Rgb pixel(const fe::Screenshot& p, int x, int y) {
    const uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2]};
}

/// Where a world point lands in a 1280 x 720 picture of the arena's camera.
void projectArena(eng::Vec3 world, int& x, int& y) {
    fe::Mat4 vp = fe::Mat4::perspective(55, 1280.0f / 720.0f, 0.1f, 500) *
                  fe::Mat4::view({0, 9, -10}, eng::Quat::fromEuler({40, 0, 0}));
    float c[4];
    vp.project(world, c);
    x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * 1280);
    y = static_cast<int>((0.5f - c[1] / c[3] * 0.5f) * 720);
}

/// True when some pixel within `r` of (x, y) passes `test`.
template <class F> bool near(const fe::Screenshot& p, int x, int y, int r, F test) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < p.width && py < p.height && test(pixel(p, px, py))) return true;
        }
    return false;
}

TEST(Window, TheArenaPictureShowsCharactersBarsAndButtons) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    std::string output;
    fe::Screenshot pic = screenshot(kFixtures, "FrontendArena", 30, output);
    ASSERT_EQ(pic.width, 1280) << output;
    ASSERT_EQ(pic.height, 720);

    // Not blank: a picture of a scene has many colours.
    std::set<int> colours;
    for (int y = 0; y < pic.height; y += 4)
        for (int x = 0; x < pic.width; x += 4) {
            Rgb c = pixel(pic, x, y);
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    EXPECT_GT(colours.size(), 40u);

    // The health bar, top left: green over its first three quarters, its empty end dark.
    Rgb full = pixel(pic, 100, 40), empty = pixel(pic, 330, 40);
    EXPECT_TRUE(full.g > 180 && full.r < 80 && full.b < 100) << full.r << "," << full.g << "," << full.b;
    EXPECT_TRUE(empty.g < 120 && empty.r < 120) << empty.r << "," << empty.g << "," << empty.b;
    // The power bar under it: blue up to half.
    Rgb power = pixel(pic, 100, 76);
    EXPECT_TRUE(power.b > 200 && power.r < 80) << power.r << "," << power.g << "," << power.b;
    // The orange attack button, bottom right, and the blue block button beside it.
    Rgb attack = pixel(pic, 1150, 535);
    EXPECT_TRUE(attack.r > 180 && attack.g > 100 && attack.g < 180 && attack.b < 80)
        << attack.r << "," << attack.g << "," << attack.b;
    Rgb block = pixel(pic, 980, 600);
    EXPECT_TRUE(block.b > 150 && block.r < 100) << block.r << "," << block.g << "," << block.b;
    // The stick, bottom left: its light knob at its centre.
    Rgb knob = pixel(pic, 170, 550);
    EXPECT_TRUE(knob.r > 170 && knob.g > 170 && knob.b > 170) << knob.r << "," << knob.g << "," << knob.b;

    // The soldier's bar over his head, seen through the camera at its field of view.
    int x = 0, y = 0;
    projectArena({2.6f, 2.3f, 2.5f}, x, y);
    EXPECT_TRUE(near(pic, x, y, 3, [](Rgb c) { return c.r > 180 && c.g < 60 && c.b < 60; })) << x << "," << y;
    // The heroine's blue body or her gold cloak, and the bald heads of the others.
    projectArena({0, 1.25f, 0}, x, y);
    EXPECT_TRUE(near(pic, x, y, 4,
                     [](Rgb c) { return (c.b > 150 && c.r < 100) || (c.r > 130 && c.g > 100 && c.b < 70); }))
        << x << "," << y;
    projectArena({-2.8f, 1.25f, 2.2f}, x, y);
    EXPECT_TRUE(near(pic, x, y, 6, [](Rgb c) { return c.g > 120 && c.r < 100 && c.b < 100; }))
        << "the green ally";
}

TEST(Window, RealMouseAndKeyEventsReachTheGame) {
    if (!haveXvfb() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed: real input events are not tested";
    fs::path png = fs::temp_directory_path() / ("rodaz_driven_" + std::to_string(::getpid()) + ".png");
    // A click beside the controls and Space end the two-line dialogue (once it has shown for its
    // first moment), a drag leftward over the carousel turns its page, and D held down pushes the
    // stick right when the picture is taken.
    const std::string script = kBin + " --data " + kFixtures +
                               " play --scene FrontendControls --save :memory: --frames 300 --screenshot " +
                               png.string() +
                               " & pid=$!; "
                               "w=$(xdotool search --sync --name Rodaz | head -1); sleep 1.5; "
                               "xdotool mousemove --window $w 640 400 click 1; sleep 0.2; "
                               "xdotool key space; sleep 0.2; "
                               "xdotool mousemove --window $w 700 150 mousedown 1 mousemove --window $w 600 "
                               "150 mousemove --window $w 550 150 "
                               "mouseup 1; sleep 0.2; "
                               "xdotool keydown d; wait $pid";
    std::string output;
    fe::Screenshot pic;
    for (int attempt = 0; attempt < 2 && pic.width == 0; ++attempt) {
        int status = testkit::runCommand("xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                                             " -s '-screen 0 1280x720x24' sh -c '" + script + "'",
                                         output);
        if (status == 0) fe::readPng(png.string(), pic);
    }
    fs::remove(png);
    ASSERT_EQ(pic.width, 1280) << output;

    // No dialogue box any more at the bottom of the screen.
    Rgb box = pixel(pic, 640, 650);
    EXPECT_FALSE(box.r < 40 && box.g < 40 && box.b < 60) << "the dialogue box is still up";
    // The carousel's second page dot is the bright one.
    auto brightness = [&](int x, int y) {
        Rgb c = pixel(pic, x, y);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(brightness(640, 236), brightness(622, 236) + 60);
    // The stick's knob sits at the right of its ring.
    EXPECT_GT(brightness(220, 570), brightness(150, 570) + 60);
}

/// Where the visible button labelled `label` of a scene sits in a 1280 x 720 window, top left
/// origin; found from the scene itself so a new layout needs no change here.
bool buttonInWindow(const std::string& scene, const std::string& label, int& x, int& y) {
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    if (!rt || !rt->world.loadSceneNow(scene, error)) return false;
    rt->world.step(1.0f / 60);
    for (auto& o : rt->world.scene().objects())
        if (auto* b = o->getComponent<eng::Button>();
            b && b->visible() && rt->world.words()->show(b->label) == label) {
            eng::Vec2 c = b->screenCenter({1280, 720});
            x = static_cast<int>(c.x);
            y = static_cast<int>(720 - c.y);
            return true;
        }
    return false;
}

TEST(Window, PlayOnTheMainMenuThenOnLevelOneArrivesInLvl1) {
    if (!haveXvfb() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed: real input events are not tested";
    int menuX = 0, menuY = 0, levelX = 0, levelY = 0;
    ASSERT_TRUE(buttonInWindow("NewMainMenu", "Play", menuX, menuY)) << "the main menu has a Play button";
    ASSERT_TRUE(buttonInWindow("NewLevelSelection", "Play", levelX, levelY))
        << "level selection has a Play button";
    // The buttons were placed for a 1280 x 720 window, the whole screen.
    const std::string script = kBin +
                               " play --save :memory: --size 1280x720 --frames 36000 & pid=$!; "
                               "w=$(xdotool search --sync --name Rodaz | head -1); sleep 1; "
                               "xdotool mousemove --window $w " +
                               std::to_string(menuX) + " " + std::to_string(menuY) +
                               " click 1; sleep 1.5; "
                               "xdotool mousemove --window $w " +
                               std::to_string(levelX) + " " + std::to_string(levelY) +
                               " click 1; "
                               "sleep 3; kill $pid; wait $pid"; // SDL turns the signal into a quit
    std::string output;
    for (int attempt = 0; attempt < 2; ++attempt) {
        testkit::runCommand("xvfb-run -a -n " + std::to_string(300 + ::getpid() % 600) +
                                " -s '-screen 0 1280x720x24' sh -c '" + script + "'",
                            output);
        if (output.find("now in scene 'NewMainMenu'") != std::string::npos) break;
    }
    const size_t menu = output.find("now in scene 'NewMainMenu'");
    const size_t selection = output.find("now in scene 'NewLevelSelection'");
    const size_t level = output.find("now in scene 'Lvl1'");
    ASSERT_NE(menu, std::string::npos) << output;
    ASSERT_NE(selection, std::string::npos) << output;
    ASSERT_NE(level, std::string::npos) << output;
    EXPECT_LT(menu, selection);
    EXPECT_LT(selection, level);
}

/// A point of an opaque screen image where nothing else is drawn over it, and its colour.
struct Probe {
    std::string what;
    int x, y;
    eng::Color color;
};

/// Plays a scene headless for `frames` frames, as the window does before its picture, and lists
/// where its bars and panels must show. Nothing when a dialogue or an advert covers the screen.
std::vector<Probe> probesOf(const std::string& scene, int frames) {
    std::vector<Probe> probes;
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    if (!rt || !rt->world.loadSceneNow(scene, error)) return probes;
    for (int i = 0; i < frames; ++i)
        rt->world.step(1.0f / 60);
    if (!rt->world.hasScene() || rt->world.sceneName() != scene ||
        eng::Flowchart::running(rt->world.scene()) || rt->ads.currentShow())
        return probes;
    const eng::Vec2 screen{1280, 720};
    std::vector<eng::Widget*> widgets;
    for (auto& o : rt->world.scene().objects())
        for (auto& c : o->components())
            if (auto* w = dynamic_cast<eng::Widget*>(c.get());
                w && w->visible() && !fe::isWorldSpaceWidget(*o))
                widgets.push_back(w);
    for (size_t i = 0; i < widgets.size(); ++i) {
        auto* img = dynamic_cast<eng::Image*>(widgets[i]);
        if (!img || img->color.a < 0.99f) continue;
        // A drawn picture (a store item, a level's card) shows its drawing, not its flat colour.
        if (fe::isItemIcon(img->picture) || fe::isRewardIcon(img->picture) ||
            fe::levelCardNumber(img->picture))
            continue;
        eng::Vec2 c = img->screenCenter(screen), sz = img->screenSize(screen);
        if (sz.x < 8 || sz.y < 8) continue;
        // Inside the filled part, near its start: the left end of a bar, the bottom of a gauge.
        eng::Vec2 p = c;
        if (img->fill == "horizontal") {
            if (img->fillAmount() < 0.2f) continue;
            p.x = c.x - sz.x / 2 + sz.x * 0.1f;
        } else if (img->fill == "vertical") {
            if (img->fillAmount() < 0.2f) continue;
            p.y = c.y - sz.y / 2 + sz.y * 0.1f;
        }
        bool covered = false;
        for (size_t j = 0; j < widgets.size() && !covered; ++j)
            if (j != i && widgets[j]->layer >= img->layer && widgets[j]->contains(p, screen) &&
                (widgets[j]->layer > img->layer || j > i))
                covered = true;
        if (!covered) probes.push_back({img->gameObject().path(), int(p.x), int(720 - p.y), img->color});
    }
    return probes;
}

TEST(Window, EverySceneShowsItsInterfaceWhereTheSceneSays) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    const std::string data = fs::path(RODAZ_TEST_DIR).parent_path().string() + "/data";
    std::string error;
    auto rt = app::Runtime::create({"", ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    std::vector<std::string> scenes = rt->world.buildOrder();
    for (auto& e : fs::directory_iterator(fs::path(data) / "scenes")) {
        std::string name = e.path().stem().string();
        if (name.find("Arena") != std::string::npos) scenes.push_back(name);
    }
    // One virtual display for every picture.
    const int frames = 30;
    const fs::path dir = fs::temp_directory_path() / ("rodaz_scenes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string loop = "for s in";
    for (auto& scene : scenes)
        loop += " " + scene;
    loop += "; do " + kBin + " --data " + data + " play --scene $s --save :memory: --frames " +
            std::to_string(frames) + " --screenshot " + dir.string() + "/$s.png || echo \"$s failed\"; done";
    std::string output;
    for (int attempt = 0; attempt < 2 && !fs::exists(dir / (scenes.front() + ".png")); ++attempt)
        testkit::runCommand("xvfb-run -a -n " + std::to_string(500 + ::getpid() % 400) +
                                " -s '-screen 0 1280x720x24' sh -c '" + loop + "'",
                            output);
    int probed = 0;
    for (const std::string& scene : scenes) {
        fe::Screenshot pic;
        fe::readPng((dir / (scene + ".png")).string(), pic);
        ASSERT_EQ(pic.width, 1280) << scene << ": " << output;
        for (const Probe& p : probesOf(scene, frames)) {
            Rgb got = pixel(pic, p.x, p.y);
            auto near = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255)) <= 12; };
            EXPECT_TRUE(near(got.r, p.color.r) && near(got.g, p.color.g) && near(got.b, p.color.b))
                << scene << ": " << p.what << " at " << p.x << "," << p.y << " shows " << got.r << ","
                << got.g << "," << got.b;
            ++probed;
        }
    }
    fs::remove_all(dir);
    EXPECT_GT(probed, 5) << "the game's scenes have bars and panels to look at";
}

// The level selection's card shows level 1 drawn by the 3D renderer from its own scene (its sky
// is the renderer's clear colour, which no painted landscape has), not the painted stand-in.
TEST(Window, TheLevelCardIsAPictureOfTheLevelsScene) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    const std::string data = fs::path(RODAZ_TEST_DIR).parent_path().string() + "/data";
    std::string error, output;
    auto rt = app::Runtime::create({data, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("NewLevelSelection", error)) << error;
    rt->world.step(1.0f / 60);
    const pic::Picture layout = pic::buildPicture(rt->world, {1280, 720});
    const pic::Element* card = nullptr;
    for (const pic::Element& e : layout.elements)
        if (auto* img = dynamic_cast<const eng::Image*>(e.widget); img && img->picture == "level-1")
            card = &e;
    ASSERT_TRUE(card);
    fe::Screenshot pic = screenshot(data, "NewLevelSelection", 30, output);
    ASSERT_EQ(pic.width, 1280) << output;
    // The renderer's lit floor of level 1 (its ground colour as the light falls on it), which no
    // painted card holds; the land beneath it shows past its edges, never the sky.
    int floor = 0, sky = 0, all = 0;
    for (int y = int(720 - card->rect.max.y) + 2; y < int(720 - card->rect.min.y) - 2; y += 2)
        for (int x = int(card->rect.min.x) + 2; x < int(card->rect.max.x) - 2; x += 2) {
            Rgb c = pixel(pic, x, y);
            ++all;
            floor += std::abs(c.r - 82) <= 3 && std::abs(c.g - 99) <= 3 && std::abs(c.b - 71) <= 3;
            sky += std::abs(c.r - 140) <= 3 && std::abs(c.g - 173) <= 3 && std::abs(c.b - 209) <= 3;
        }
    EXPECT_GT(floor, all / 10) << floor << " of " << all << " pixels of the card are level 1's lit floor";
    EXPECT_LT(sky, all / 100) << sky << " of " << all << " pixels of the card are sky";
}

TEST(Window, OnlyAPlainPictureOverTheWholeScreenIsClearedToInsteadOfDrawn) {
    const std::string data = fs::path(RODAZ_TEST_DIR).parent_path().string() + "/data";
    std::string error;
    auto rt = app::Runtime::create({data, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    const eng::Vec2 screen{1280, 720};
    auto backdropOf = [&](const std::string& scene) -> eng::Image* {
        EXPECT_TRUE(rt->world.loadSceneNow(scene, error)) << error;
        rt->world.step(1.0f / 60);
        const pic::Picture layout = pic::buildPicture(rt->world, screen);
        const pic::Element* e = fe::Hud::backdrop(layout, screen);
        // The scene owns the picture; the test tints it in place.
        return e ? const_cast<eng::Image*>(static_cast<const eng::Image*>(e->widget)) : nullptr;
    };
    for (const char* scene : {"NewMainMenu", "NewStore", "NewLevelSelection"})
        EXPECT_TRUE(backdropOf(scene)) << scene << " is drawn over a plain picture of the whole screen";
    EXPECT_FALSE(backdropOf("Lvl2")) << "the level's view shows through its interface";

    eng::Image* store = backdropOf("NewStore");
    ASSERT_TRUE(store);
    store->color.a = 0.9f; // see-through: what is behind it shows
    const pic::Picture seeThrough = pic::buildPicture(rt->world, screen);
    EXPECT_EQ(fe::Hud::backdrop(seeThrough, screen), nullptr);
    store->color.a = 1;
    const pic::Picture opaque = pic::buildPicture(rt->world, screen);
    EXPECT_TRUE(fe::Hud::backdrop(opaque, screen));
    EXPECT_EQ(fe::Hud::backdrop(opaque, {screen.x + 200, screen.y}), nullptr)
        << "a picture short of the screen's edge leaves the view beside it";
}

TEST(Window, WithoutADisplayPlayGoesOnHeadless) {
    std::string output;
    int status = 0;
    // Told to use X, or left to SDL's own choice, which falls back to drawing into memory.
    for (const char* driver : {"SDL_VIDEODRIVER=x11 ", "-u SDL_VIDEODRIVER "}) {
        status = testkit::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(driver) + kBin +
                                         " --data " + kFixtures +
                                         " play --scene FrontendArena --save :memory: --after 0.5",
                                     output);
        EXPECT_EQ(status, 0) << driver << output;
        EXPECT_NE(output.find("no display could be opened"), std::string::npos) << driver << output;
        EXPECT_NE(output.find("played 'FrontendArena' headless"), std::string::npos) << driver << output;
    }

    status = testkit::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + kBin +
                                     " --data " + kFixtures +
                                     " play --scene FrontendArena --save :memory: --screenshot never.png",
                                 output);
    EXPECT_EQ(status, 1) << "a screenshot needs a display";
    EXPECT_NE(output.find("no screenshot"), std::string::npos) << output;
}

} // namespace

#else
TEST(Window, Screenshot) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
