// `rodaz save` as another process beside a game that plays: `show` only looks, `reset` is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/services/Store.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
    int status = -1;
    std::string output;
};

/// Runs the game's command with its output and errors together.
Ran rodaz(const std::string& args) {
    Ran r;
    std::string command = std::string("'") + RODAZ_BIN + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        r.output.append(buf, n);
    int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Every file in `dir` with its bytes, but for the journal's shared index (any reader updates it).
std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "-shm") == 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return out;
}

} // namespace

TEST(SaveCommand, ShowOnlyLooksAndResetWaitsForTheGame) {
    fs::path dir = fs::temp_directory_path() / ("rodaz-save-command-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    const std::string arg = "--save '" + save.string() + "'";
    {
        std::string error;
        auto game = eng::Store::open(save.string(), &error); // a game playing on the save
        ASSERT_NE(game, nullptr) << error;
        ASSERT_TRUE(game->setInt("Coin", 120));
        ASSERT_TRUE(game->setInt("Level", 2));
        const auto before = folderBytes(dir);

        Ran shown = rodaz("save show " + arg);
        EXPECT_EQ(shown.status, 0) << shown.output;
        EXPECT_EQ(shown.output, "save: " + save.string() + "\nCoin = 120\nLevel = 2\n");
        EXPECT_TRUE(folderBytes(dir) == before) << "save show changed a file beside a playing game";

        Ran reset = rodaz("save reset " + arg);
        EXPECT_NE(reset.status, 0);
        EXPECT_NE(reset.output.find(save.string()), std::string::npos) << reset.output;
        EXPECT_NE(reset.output.find("in use by another game"), std::string::npos) << reset.output;
        EXPECT_EQ(game->getInt("Coin"), 120);
    }
    // With the game gone, looking leaves not even a journal behind.
    const auto closed = folderBytes(dir);
    Ran shown = rodaz("save show " + arg);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("Level = 2"), std::string::npos) << shown.output;
    EXPECT_TRUE(folderBytes(dir) == closed);
    EXPECT_FALSE(fs::exists(save.string() + "-wal"));
    EXPECT_FALSE(fs::exists(save.string() + "-shm"));

    Ran reset = rodaz("save reset " + arg);
    EXPECT_EQ(reset.status, 0) << reset.output;
    EXPECT_EQ(rodaz("save show " + arg).output, "save: " + save.string() + "\n");

    // A save that does not exist yet is not made by looking at it.
    const fs::path none = dir / "none" / "save.db";
    Ran missing = rodaz("save show --save '" + none.string() + "'");
    EXPECT_EQ(missing.status, 0) << missing.output;
    EXPECT_NE(missing.output.find("none yet"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(dir / "none"));
    fs::remove_all(dir);
}
