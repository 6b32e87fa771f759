// Keys are heard by where they lie on the keyboard, so WASD moves her on an AZERTY keyboard too
// (its Z Q S D) and the number keys need no shift there; and a gamecontrollerdb.txt of the
// player's or the game's teaches SDL a pad it does not know, while a damaged one is named.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "frontend/platform/KeyNames.h"

namespace fs = std::filesystem;

namespace {

TEST(KeyPositions, LettersAndDigitsAreHeardWhereTheyLieOtherKeysByWhatTheyAre) {
    struct Case {
        const char* what;
        int scancode, keycode;
        const char* heard;
    } cases[] = {
        {"QWERTY's W", SDL_SCANCODE_W, SDLK_w, "W"},
        {"AZERTY's Z, where W lies", SDL_SCANCODE_W, SDLK_z, "W"},
        {"AZERTY's Q, where A lies", SDL_SCANCODE_A, SDLK_q, "A"},
        {"AZERTY's A, where Q lies", SDL_SCANCODE_Q, SDLK_a, "Q"},
        {"AZERTY's & on the number row", SDL_SCANCODE_1, SDLK_AMPERSAND, "1"},
        {"AZERTY's à, the row's 0", SDL_SCANCODE_0, 0xE0, "0"},
        {"Dvorak's J key where QWERTY has C", SDL_SCANCODE_C, SDLK_j, "C"},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, "Space"},
        {"the arrows", SDL_SCANCODE_LEFT, SDLK_LEFT, "LeftArrow"},
        {"the pad's Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "Return"},
        {"full screen", SDL_SCANCODE_F11, SDLK_F11, "F11"},
        {"a key the game has no name for", SDL_SCANCODE_F6, SDLK_F6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fe::engineKeyNameAt(c.scancode, c.keycode), c.heard) << c.what;
}

struct PadMappings : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        dir = fs::temp_directory_path() / ("rodaz_pads_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

// A pad of a make SDL cannot know: a GUID of our own.
const char* kGuid = "03000000aabb0000ccdd000001000000";

TEST_F(PadMappings, AFileTeachesSdlItsPadsAndADamagedOneIsNamed) {
    int added = -1;
    EXPECT_EQ(fe::addPadMappings((dir / "none.txt").string(), &added), "") << "no file, nothing to say";
    EXPECT_EQ(added, 0);

    const std::string good = write(
        "gamecontrollerdb.txt", "# a comment\n" + std::string(kGuid) +
                                    ",Rodaz Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n"
                                    "this line is not a mapping\n");
    const std::string said = fe::addPadMappings(good, &added);
    EXPECT_EQ(added, 1) << said;
    EXPECT_NE(said.find(good), std::string::npos) << said;
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
    ASSERT_TRUE(mapping) << "SDL knows the pad now";
    EXPECT_NE(std::string(mapping).find("Rodaz Test Pad"), std::string::npos);
    SDL_free(mapping);

    const std::string damaged = write("damaged.txt", "\x01\x02 not a mapping at all\n,,,\n");
    const std::string told = fe::addPadMappings(damaged, &added);
    EXPECT_EQ(added, 0);
    EXPECT_NE(told.find(damaged), std::string::npos) << told;
    EXPECT_NE(told.find("no line of it maps a pad"), std::string::npos) << told;

    fs::create_directories(dir / "folder.txt");
    const std::string folder = fe::addPadMappings((dir / "folder.txt").string(), &added);
    EXPECT_EQ(added, 0);
    EXPECT_NE(folder.find("folder.txt"), std::string::npos) << folder;
}

} // namespace

#endif
