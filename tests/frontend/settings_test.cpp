// The player's settings live in the save under keys of their own: they come back after a
// restart, never touch the game's keys, and a damaged value is brought into range.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <unistd.h>

#include "engine/services/Store.h"
#include "frontend/Settings.h"
#include "game/vocabulary/Keys.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerSettings, KeptInTheSaveBesideTheGamesKeys) {
    fs::path dir = fs::temp_directory_path() / ("rodaz_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "s.db").string();
    std::string error;
    {
        auto store = eng::Store::open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(fe::PlayerSettings::load(*store), fe::PlayerSettings{}) << "a new save has the defaults";
        store->setInt(game::keys::Coin, 300);
        fe::PlayerSettings s;
        s.music = 25;
        s.effects = 0;
        s.fullScreen = true;
        s.save(*store);
        EXPECT_EQ(store->getInt(game::keys::Coin), 300);
    }
    auto store = eng::Store::open(path, &error);
    ASSERT_TRUE(store) << error;
    fe::PlayerSettings back = fe::PlayerSettings::load(*store);
    EXPECT_EQ(back.music, 25);
    EXPECT_EQ(back.effects, 0) << "a volume of 0 is kept, not taken for a missing key";
    EXPECT_TRUE(back.fullScreen);
    for (const auto& [key, value] : store->all()) {
        if (key == game::keys::Coin) continue;
        EXPECT_EQ(std::find(std::begin(game::keys::All), std::end(game::keys::All), key),
                  std::end(game::keys::All))
            << key << " is one of the game's keys";
    }
    store->setInt(fe::PlayerSettings::kMusicKey, 400);
    store->setInt(fe::PlayerSettings::kEffectsKey, -3);
    back = fe::PlayerSettings::load(*store);
    EXPECT_EQ(back.music, 100);
    EXPECT_EQ(back.effects, 0);
    store.reset();
    fs::remove_all(dir);
}

} // namespace

#endif
