// The window's OpenGL calls are all valid: Mesa names each misuse on stderr under MESA_DEBUG
// (desktop drivers otherwise ignore it, and WebGL prints it every frame). A level draws every
// program (flat, lit, balls) and a menu the interface and the level cards.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/support/RunCommand.h"

namespace {

TEST(GlErrors, NoCallIsRefusedInALevelOrAMenu) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    for (const char* scene : {"Lvl1", "NewLevelSelection"}) {
        const std::string png = (std::filesystem::temp_directory_path() /
                                 ("rodaz_gl_errors_" + std::to_string(::getpid()) + ".png"))
                                    .string();
        const std::string cmd = "MESA_DEBUG=1 xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                                " -s '-screen 0 1280x720x24' " RODAZ_BIN " play --scene " + scene +
                                " --save :memory: --screenshot " + png + " --frames 40";
        std::string output;
        int status = 1;
        // Another test's server may take the display number first.
        for (int attempt = 0; attempt < 3 && status != 0; ++attempt)
            status = testkit::runCommand(cmd, output);
        std::remove(png.c_str());
        ASSERT_EQ(status, 0) << scene << ":\n" << output;
        EXPECT_EQ(output.find("Mesa: User error"), std::string::npos) << scene << ":\n" << output;
    }
}

} // namespace

#endif
