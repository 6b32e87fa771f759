// The settings file: a damaged one is named with its place and read as empty, and set aside
// rather than overwritten; members it does not know survive a write; a write that cannot be made
// says so and keeps the values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/services/ConfigFile.h"

namespace {

namespace fs = std::filesystem;

struct ConfigFileTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rodaz_config_" + std::to_string(::getpid()));
    std::string path = (dir / "settings.json").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ConfigFileTest, ADamagedFileIsNamedWithItsPlaceAndSetAsideByTheFirstWrite) {
    struct Case {
        const char* what;
        std::string text;
        const char* place; // in the message, after the file's name
    };
    const Case cases[] = {
        {"not JSON", "{\n  \"MusicVolume\": 40,\n  oops\n}\n", ":3:"},
        {"cut short", "{\"MusicVolume\": 4", ":1:"},
        {"an array", "[1, 2]\n", ":1:"},
        {"empty", "", ":1:"},
        {"too large", "{\"a\": \"" + std::string(eng::ConfigFile::kMaxBytes, 'x') + "\"}", "more than"},
    };
    for (const Case& c : cases) {
        put(c.text);
        eng::ConfigFile file(path);
        ASSERT_EQ(file.problems().size(), 1u) << c.what;
        const std::string& message = file.problems()[0];
        EXPECT_EQ(message.rfind(path, 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.what << ": " << message;
        EXPECT_FALSE(file.existed()) << c.what;
        EXPECT_FALSE(file.get("MusicVolume")) << c.what << ": a damaged file reads as empty";
        std::string error;
        ASSERT_TRUE(file.set({{"MusicVolume", 55}}, &error)) << c.what << ": " << error;
        EXPECT_EQ(read(path + ".damaged"), c.text) << c.what << ": the damaged bytes are kept";
        EXPECT_EQ(eng::ConfigFile(path).get("MusicVolume"), 55) << c.what;
        fs::remove(path + ".damaged");
    }
}

TEST_F(ConfigFileTest, AValueOfAnotherKindIsNamedWithItsLineAndTheRestIsRead) {
    put("{\n  \"MusicVolume\": 40,\n  \"EffectsVolume\": \"loud\",\n  \"a/b~c\": 1.5,\n  \"FullScreen\": "
        "9999999999\n}\n");
    eng::ConfigFile file(path);
    EXPECT_TRUE(file.existed());
    EXPECT_TRUE(file.problems().empty()) << "the file itself is sound";
    std::string problem;
    EXPECT_EQ(file.get("MusicVolume", &problem), 40);
    EXPECT_TRUE(problem.empty());
    struct Case {
        const char* key;
        const char* where;
    };
    for (const Case& c : {Case{"EffectsVolume", ":3: field 'EffectsVolume'"},
                          Case{"a/b~c", ":4: field 'a/b~c'"}, Case{"FullScreen", ":5: field 'FullScreen'"}}) {
        problem.clear();
        EXPECT_FALSE(file.get(c.key, &problem)) << c.key;
        EXPECT_NE(problem.find(path + c.where), std::string::npos) << c.key << ": " << problem;
    }
}

TEST_F(ConfigFileTest, AWriteKeepsWhatItDoesNotKnowAndLeavesNoTemporaryFile) {
    put("{\"Later\": {\"keys\": [\"J\", \"K\"]}, \"MusicVolume\": 40}");
    eng::ConfigFile file(path);
    std::string error;
    ASSERT_TRUE(file.set({{"MusicVolume", 10}, {"FullScreen", 1}}, &error)) << error;
    eng::ConfigFile back(path);
    EXPECT_TRUE(back.problems().empty());
    EXPECT_EQ(back.get("MusicVolume"), 10);
    EXPECT_EQ(back.get("FullScreen"), 1);
    EXPECT_NE(read(path).find("\"keys\": ["), std::string::npos) << read(path);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        files += e.path().filename() != "settings.json";
    EXPECT_EQ(files, 0u) << "a file was left beside it";
}

TEST_F(ConfigFileTest, AWriteThatCannotBeMadeNamesTheFileAndKeepsTheValues) {
    // A file where its folder should be: no permission bits needed, so it fails as root too.
    std::ofstream(dir / "config") << "x";
    const std::string inside = (dir / "config" / "settings.json").string();
    eng::ConfigFile file(inside);
    std::string error;
    EXPECT_FALSE(file.set({{"MusicVolume", 10}}, &error));
    EXPECT_EQ(error.rfind(inside + ": could not save", 0), 0u) << error;
    EXPECT_EQ(file.get("MusicVolume"), 10) << "kept in memory";
    // In memory only: no file at all.
    eng::ConfigFile memory("");
    EXPECT_TRUE(memory.set({{"MusicVolume", 3}}, &error));
    EXPECT_EQ(memory.get("MusicVolume"), 3);
}

TEST(UserDirs, FollowTheXdgVariablesAndIgnoreRelativeOnes) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    std::string saved[2];
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(eng::userConfigDir(), "/cfg/rodaz");
    EXPECT_EQ(eng::userStateDir(), "/home/player/.local/state/rodaz");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(eng::userConfigDir(), "/home/player/.config/rodaz");
    for (int i = 0; i < 2; ++i)
        saved[i].empty() ? ::unsetenv(names[i]) : ::setenv(names[i], saved[i].c_str(), 1);
    savedHome.empty() ? ::unsetenv("HOME") : ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
