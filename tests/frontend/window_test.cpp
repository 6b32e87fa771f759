// The real window under a virtual X display: a picture of the arena shows its characters, the
// bar over a soldier, the interface's bars and buttons where the scene puts them; the game's
// own scenes open; and without any display `rodaz play` says so and plays headless.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/Mat4.h"
#include "frontend/Screenshot.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = RODAZ_BIN;
const std::string kFixtures = std::string(RODAZ_TEST_DIR) + "/frontend/data";

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs a command, returning its exit status and what it printed.
int run(const std::string& command, std::string& output) {
    fs::path log = fs::temp_directory_path() / ("rodaz_window_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "_" + std::to_string(std::rand()) + ".log");
    int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    fs::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Takes a picture of a scene under xvfb-run; empty picture when that failed (with the output).
fe::Picture screenshot(const std::string& dataDir, const std::string& scene, int frames, std::string& output) {
    fs::path png = fs::temp_directory_path() / ("rodaz_" + scene + "_" + std::to_string(std::rand()) + ".png");
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " + kBin + " --data " + dataDir + " play --scene " + scene +
                      " --save :memory: --screenshot " + png.string() + " --frames " + std::to_string(frames);
    fe::Picture pic;
    if (run(cmd, output) == 0) fe::readPng(png.string(), pic);
    fs::remove(png);
    return pic;
}

struct Rgb {
    int r, g, b;
};
Rgb pixel(const fe::Picture& p, int x, int y) {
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
template <class F>
bool near(const fe::Picture& p, int x, int y, int r, F test) {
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
    fe::Picture pic = screenshot(kFixtures, "FrontendArena", 30, output);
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
    EXPECT_TRUE(attack.r > 180 && attack.g > 100 && attack.g < 180 && attack.b < 80) << attack.r << "," << attack.g << "," << attack.b;
    Rgb block = pixel(pic, 980, 600);
    EXPECT_TRUE(block.b > 150 && block.r < 100) << block.r << "," << block.g << "," << block.b;
    // The stick, bottom left: its light knob at its centre.
    Rgb knob = pixel(pic, 170, 550);
    EXPECT_TRUE(knob.r > 170 && knob.g > 170 && knob.b > 170) << knob.r << "," << knob.g << "," << knob.b;

    // The soldier's bar over his head, seen through the camera at its field of view.
    int x = 0, y = 0;
    projectArena({2.6f, 2.3f, 2.5f}, x, y);
    EXPECT_TRUE(near(pic, x, y, 3, [](Rgb c) { return c.r > 180 && c.g < 60 && c.b < 60; })) << x << "," << y;
    // The heroine's blue body, and the bald heads of the others.
    projectArena({0, 1.25f, 0}, x, y);
    EXPECT_TRUE(near(pic, x, y, 4, [](Rgb c) { return c.b > 150 && c.r < 100; })) << x << "," << y;
    projectArena({-2.8f, 1.25f, 2.2f}, x, y);
    EXPECT_TRUE(near(pic, x, y, 6, [](Rgb c) { return c.g > 120 && c.r < 100 && c.b < 100; })) << "the green ally";
}

TEST(Window, TheGamesOwnScenesOpen) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    std::vector<std::string> scenes = {"Demo"};
    for (auto& e : fs::directory_iterator(fs::path(RODAZ_TEST_DIR).parent_path() / "data" / "scenes")) {
        std::string name = e.path().stem().string();
        if (name.rfind("Arena", 0) == 0) scenes.push_back(name);
    }
    for (const std::string& scene : scenes) {
        std::string output;
        fe::Picture pic = screenshot(fs::path(RODAZ_TEST_DIR).parent_path().string() + "/data", scene, 20, output);
        EXPECT_EQ(pic.width, 1280) << scene << ": " << output;
    }
}

TEST(Window, WithoutADisplayPlayGoesOnHeadless) {
    std::string output;
    int status = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + kBin + " --data " + kFixtures +
                         " play --scene FrontendArena --save :memory: --after 0.5",
                     output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("no display could be opened"), std::string::npos) << output;
    EXPECT_NE(output.find("played 'FrontendArena' headless"), std::string::npos) << output;

    status = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + kBin + " --data " + kFixtures +
                     " play --scene FrontendArena --save :memory: --screenshot never.png",
                 output);
    EXPECT_EQ(status, 1) << "a screenshot needs a display";
    EXPECT_NE(output.find("no screenshot"), std::string::npos) << output;
}

} // namespace

#else
TEST(Window, Screenshot) { GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)"; }
#endif
