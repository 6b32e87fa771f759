// The command line as a player and a script meet it: `rodaz` alone plays, a usage error exits 2
// with the usage line of the command it was in, and the global options come before or after the
// subcommand alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

std::string rodaz(const std::string& args) {
    return std::string("'") + RODAZ_BIN + "' " + args;
}

struct UsageCase {
    const char* args;
    const char* usage;
};

TEST(CommandLine, UsageErrorsExit2WithTheUsageLine) {
    const UsageCase cases[] = {
        {"--bogus", "Usage: rodaz [OPTIONS] [SUBCOMMAND]"},
        {"nosuchcommand", "Usage: rodaz [OPTIONS] [SUBCOMMAND]"},
        {"save", "Usage: rodaz save [OPTIONS] action"},
        {"save frob", "Usage: rodaz save [OPTIONS] action"},
        {"play --scene", "Usage: rodaz play [OPTIONS]"},
        {"play --frames many", "Usage: rodaz play [OPTIONS]"},
        {"play --size 12x5", "Usage: rodaz play [OPTIONS]"},
        {"play --size 1280", "Usage: rodaz play [OPTIONS]"},
        {"play --size 1280x720x2", "Usage: rodaz play [OPTIONS]"},
        {"play --size -1280x720", "Usage: rodaz play [OPTIONS]"},
        {"run", "Usage: rodaz run [OPTIONS] scenario"},
        {"check --nothing", "Usage: rodaz check [OPTIONS]"},
        {"edit", "Usage: rodaz edit [OPTIONS]"},
        {"edit --scene", "Usage: rodaz edit [OPTIONS]"},
        {"edit --scene Lvl1 --frames many", "Usage: rodaz edit [OPTIONS]"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(testkit::runCommand(rodaz(c.args), out), 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.usage), std::string::npos) << c.args << "\n" << out;
        EXPECT_NE(out.find("--help"), std::string::npos) << c.args << ": no word of where help is\n" << out;
    }
    std::string out;
    EXPECT_EQ(testkit::runCommand(rodaz("--help"), out), 0) << out;
    EXPECT_NE(out.find("play"), std::string::npos) << out;
    EXPECT_EQ(testkit::runCommand(rodaz("play --help"), out), 0) << out;
    EXPECT_NE(out.find("--screenshot"), std::string::npos) << out;
    EXPECT_EQ(testkit::runCommand(rodaz("edit --help"), out), 0) << out;
    EXPECT_NE(out.find("--scene"), std::string::npos) << out;
}

// The editor opens only a scene of the data folder, by a plain name, and only in a window.
TEST(CommandLine, EditNamesWhatItCannotOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"edit --scene ../Lvl1", "'../Lvl1' is not a scene's name"},
        {"edit --scene Nowhere", "Nowhere.json is not there"},
    };
    for (const auto& [args, says] : cases) {
        std::string out;
        EXPECT_EQ(testkit::runCommand(rodaz(args), out), 1) << args << "\n" << out;
        EXPECT_NE(out.find(says), std::string::npos) << args << "\n" << out;
    }
    std::string out;
    EXPECT_EQ(testkit::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + rodaz("edit --scene Lvl1"), out), 1)
        << out;
    EXPECT_NE(out.find("rodaz edit: "), std::string::npos) << out;
    EXPECT_NE(out.find("needs a window"), std::string::npos) << out;
}

TEST(CommandLine, AloneItPlays) {
    const fs::path home = fs::temp_directory_path() / ("rodaz_alone_" + std::to_string(::getpid()));
    fs::create_directories(home);
    std::string out;
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + home.string() +
                            "' XDG_DATA_HOME='" + home.string() + "/data' XDG_CONFIG_HOME='" + home.string() +
                            "/config' XDG_STATE_HOME='" + home.string() + "/state' ";
    EXPECT_EQ(testkit::runCommand(env + rodaz(""), out), 0) << out;
    // Without a display (or in a build without the window) the play command says what it does instead.
    EXPECT_NE(out.find("rodaz play: "), std::string::npos) << out;
#ifdef RODAZ_HAS_FRONTEND
    EXPECT_NE(out.find("the bot plays level 1"), std::string::npos) << out;
    EXPECT_NE(out.find("Lvl1"), std::string::npos) << out;
#else
    EXPECT_NE(out.find("playing headless instead"), std::string::npos) << out;
#endif
    fs::remove_all(home);
}

TEST(CommandLine, GlobalOptionsAfterTheSubcommand) {
    const std::string missing = (fs::temp_directory_path() / "rodaz_no_such_data_folder").string();
    for (const std::string& args : {"--data '" + missing + "' check", "check --data '" + missing + "'",
                                    "play --data '" + missing + "' --save :memory:"}) {
        std::string out;
        EXPECT_EQ(testkit::runCommand(rodaz(args), out), 1) << args << "\n" << out;
        EXPECT_NE(out.find(missing + "/build.json"), std::string::npos)
            << args << ": the folder given was not the one read\n"
            << out;
    }
    std::string out;
    EXPECT_EQ(testkit::runCommand(rodaz("check --data '" RODAZ_DATA_DIR "'"), out), 0) << out;
    EXPECT_NE(out.find("all files are valid"), std::string::npos) << out;
}

} // namespace
