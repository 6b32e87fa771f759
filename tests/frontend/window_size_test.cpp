// The real window under a virtual X display, at the sizes a player's screen gives it: it opens
// at `--size` and the screenshot comes out at that size with the interface laid out for it; full
// screen fills the display even with no window manager to answer; and a level whose window loses
// its focus is on its pause menu.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "frontend/gl/Screenshot.h"
#include "frontend/picture/Picture.h"
#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = RODAZ_BIN;
const std::string kData = std::string(RODAZ_DATA_DIR);

bool haveTools() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

/// Runs `script` (with $PNG the picture it writes) on a virtual screen of `w` x `h`; the picture.
fe::Screenshot shoot(int w, int h, const std::string& script, std::string& output) {
    const fs::path png = fs::temp_directory_path() / ("rodaz_size_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(std::rand()) + ".png");
    fe::Screenshot pic;
    for (int attempt = 0; attempt < 2 && pic.width == 0; ++attempt)
        if (testkit::runCommand("PNG=" + png.string() + " xvfb-run -a -n " +
                                    std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 " +
                                    std::to_string(w) + "x" + std::to_string(h) + "x24' sh -c '" + script +
                                    "'",
                                output) == 0)
            fe::readPng(png.string(), pic);
    fs::remove(png);
    return pic;
}

/// The rectangle (top left origin) of a scene's widget at a screen size, from its picture.
pic::Rect rectOf(const std::string& scene, const std::string& path, eng::Vec2 screen, bool paused = false) {
    std::string error;
    auto rt = app::Runtime::create({kData, ":memory:", 1}, error);
    EXPECT_TRUE(rt) << error;
    EXPECT_TRUE(rt->world.loadSceneNow(scene, error)) << error;
    if (paused) rt->world.scene().find("LevelPanel/PauseMenu")->setActive(true);
    rt->world.step(1.0f / 60);
    const eng::GameObject* o = rt->world.scene().find(path);
    EXPECT_TRUE(o) << path;
    const pic::Element* e =
        o ? pic::buildPicture(rt->world, screen).elementOf(*o->getComponent<eng::Widget>()) : nullptr;
    EXPECT_TRUE(e) << path << " is not shown";
    if (!e) return {};
    return {{e->rect.min.x, screen.y - e->rect.max.y}, {e->rect.max.x, screen.y - e->rect.min.y}};
}

int brightness(const fe::Screenshot& p, float x, float y) {
    const uint8_t* c = p.at(static_cast<int>(x), static_cast<int>(y));
    return c[0] + c[1] + c[2];
}

TEST(WindowSize, ItOpensAtTheSizeAskedAndTheScreenshotIsThatSize) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed: the window is not tested";
    std::string output;
    const fe::Screenshot pic = shoot(
        1920, 1080,
        kBin + " --data " + kData + " play --save :memory: --size 1024x768 --frames 10 --screenshot $PNG",
        output);
    ASSERT_EQ(pic.width, 1024) << output;
    ASSERT_EQ(pic.height, 768);
    // The Play button stands where the layout puts it on a 4:3 screen: lit inside, dark beside.
    const pic::Rect play = rectOf("NewMainMenu", "Canvas/PlayButton", {1024, 768});
    EXPECT_GT(brightness(pic, play.min.x + 6, play.center().y),
              brightness(pic, play.min.x - 12, play.center().y) + 20);
    EXPECT_GT(brightness(pic, play.max.x - 6, play.center().y),
              brightness(pic, play.max.x + 12, play.center().y) + 20);
}

TEST(WindowSize, FullScreenFillsTheDisplayWithNoWindowManager) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed: the window is not tested";
    // No window manager runs under this display: F11's request goes unanswered, and the window is
    // made to fill it by hand.
    std::string output;
    const fe::Screenshot pic = shoot(1600, 900,
                                     kBin + " --data " + kData +
                                         " play --save :memory: --frames 150 --screenshot $PNG & pid=$!; "
                                         "w=$(xdotool search --sync --name Rodaz | head -1); sleep 0.5; "
                                         "xdotool key --window $w F11; wait $pid",
                                     output);
    ASSERT_EQ(pic.width, 1600) << output;
    ASSERT_EQ(pic.height, 900);
    // The button in the bottom right corner of the display is drawn there, not past a smaller window.
    const pic::Rect tsr = rectOf("NewMainMenu", "Canvas/TsrButton", {1600, 900});
    EXPECT_GT(brightness(pic, tsr.center().x, tsr.min.y + 6), 90) << output;
    EXPECT_GT(brightness(pic, tsr.max.x - 8, tsr.center().y), 90) << output;
}

TEST(WindowSize, ALevelWhoseWindowLosesItsFocusIsOnItsPauseMenu) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed: the window is not tested";
    std::string output;
    const fe::Screenshot pic =
        shoot(1280, 720,
              kBin + " --data " + kData +
                  " play --scene Lvl3 --save :memory: --frames 200 --screenshot $PNG & pid=$!; "
                  "w=$(xdotool search --sync --name Rodaz | head -1); sleep 0.5; "
                  "xdotool windowfocus $w; sleep 0.3; "
                  "xdotool windowfocus $(xdotool search --maxdepth 0 --name \"\" | head -1); "
                  "wait $pid",
              output);
    ASSERT_EQ(pic.width, 1280) << output;
    // The pause menu's card, and its Resume button on it.
    const pic::Rect card = rectOf("Lvl3", "LevelPanel/PauseMenu/Backdrop", {1280, 720}, true);
    const uint8_t* c = pic.at(static_cast<int>(card.min.x + 12), static_cast<int>(card.center().y));
    const auto near = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255)) <= 14; };
    EXPECT_TRUE(near(c[0], 0.12f) && near(c[1], 0.13f) && near(c[2], 0.2f))
        << "no pause menu: " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << "\n"
        << output;
}

} // namespace

#endif
