// The workbench in the real window under a virtual X display: level 1 with the workbench open,
// every overlay on and Rodaz selected shows the panel beside the game, the volumes, the frustum
// and the selection's outline; the same moment without the workbench shows none of them.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "frontend/gl/Screenshot.h"

namespace fs = std::filesystem;

namespace {

struct Counts {
    int litTrigger = 0, selection = 0, frustum = 0, darkPanel = 0, panelArea = 0;
};

/// Pixels of the overlays' own colours in the game's part, and of the panel's dark background.
Counts count(const fe::Screenshot& p, int gameWidth) {
    Counts c;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            const int r = q[0], g = q[1], b = q[2];
            if (x < gameWidth) {
                c.litTrigger += r < 140 && g > 200 && b < 120;
                c.selection += r > 220 && g > 190 && b < 80;
                c.frustum += r > 235 && g > 215 && b > 110 && b < 175;
            } else {
                ++c.panelArea;
                c.darkPanel += r < 70 && g < 70 && b < 80;
            }
        }
    return c;
}

} // namespace

TEST(WorkbenchWindow, LevelOneWithEveryOverlayShowsThePanelVolumesFrustumAndSelection) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    const std::string bin = RODAZ_BIN;
    const fs::path dir = fs::temp_directory_path() / ("rodaz_workbench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path with = dir / "workbench.png", without = dir / "plain.png", log = dir / "log";
    // Past the opening tour, where the heroine stands in the camera's view.
    const std::string common = " play --scene Lvl1 --save :memory: --frames 900 --screenshot ";
    const std::string cmd = "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                            " -s '-screen 0 1840x720x24' sh -c '" + bin + common + with.string() +
                            " --inspect --overlays all --select Rodaz && " + bin + common + without.string() +
                            "' >" + log.string() + " 2>&1";
    fe::Screenshot inspected, plain;
    for (int attempt = 0; attempt < 3 && inspected.width == 0; ++attempt)
        if (std::system(cmd.c_str()) == 0) {
            fe::readPng(with.string(), inspected);
            fe::readPng(without.string(), plain);
        }
    std::ifstream in(log);
    std::stringstream output;
    output << in.rdbuf();
    ASSERT_GT(inspected.width, 0) << output.str();
    ASSERT_GT(plain.width, 0) << output.str();
    EXPECT_EQ(inspected.width, plain.width + 560) << "the panel beside a game of its own width";

    const int gameWidth = inspected.width - std::max(460, static_cast<int>(inspected.width * 0.3f));
    const Counts a = count(inspected, gameWidth), b = count(plain, plain.width);
    EXPECT_GT(a.darkPanel, a.panelArea / 2) << "the panel fills the right of the window";
    EXPECT_GT(a.litTrigger, 400) << "trigger volumes";
    EXPECT_GT(a.selection, 100) << "the selected heroine's outline";
    EXPECT_GT(a.frustum, 300) << "the camera's frustum";
    EXPECT_LT(b.litTrigger, a.litTrigger / 20) << "no overlay without the workbench";
    EXPECT_LT(b.frustum, a.frustum / 10);
    fs::remove_all(dir);
}

#else
TEST(WorkbenchWindow, NeedsTheWindow) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
