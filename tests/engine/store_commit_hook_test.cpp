// The store's commit hook, through which the browser copies the save to lasting storage: it runs
// after each commit and only then, and what it finds in the file is the whole commit.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/services/Store.h"

namespace fs = std::filesystem;
using eng::Store;

namespace {

/// The file's values as another program reads them.
std::vector<std::string> rowsOnDisk(const fs::path& p) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open"};
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key || '=' || value FROM store ORDER BY key", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

struct StoreCommitHook : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("rodaz_commit_hook_" + std::to_string(::getpid()));
    fs::path path = dir / "save.db";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
};

TEST_F(StoreCommitHook, RunsAfterEachCommitAndSeesItWhole) {
    std::string error;
    auto store = Store::open(path.string(), &error);
    ASSERT_TRUE(store) << error;
    std::vector<std::vector<std::string>> seen;
    store->setCommitHook([&] { seen.push_back(rowsOnDisk(path)); });

    EXPECT_TRUE(store->setInt("Coin", 400));
    EXPECT_TRUE(store->setInts({{"Coin", 100}, {"HealthPot", 3}}));
    store->keepThroughDeleteAll("Settings.");
    EXPECT_TRUE(store->setInt("Settings.Music", 70));
    EXPECT_TRUE(store->deleteAll());

    using Rows = std::vector<std::string>;
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (Rows{"Coin=400"}));
    EXPECT_EQ(seen[1], (Rows{"Coin=100", "HealthPot=3"}));
    EXPECT_EQ(seen[2], (Rows{"Coin=100", "HealthPot=3", "Settings.Music=70"}));
    EXPECT_EQ(seen[3], (Rows{"Settings.Music=70"}));
}

TEST_F(StoreCommitHook, IsNotCalledForAWriteThatFailed) {
    std::string error;
    {
        auto store = Store::open(path.string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->setInt("Coin", 5));
    }
    auto look = Store::open(path.string(), &error, Store::Access::Read);
    ASSERT_TRUE(look) << error;
    int calls = 0;
    look->setCommitHook([&] { ++calls; });
    look->setErrorHandler([](const std::string&) {});
    EXPECT_FALSE(look->setInt("Coin", 6));
    EXPECT_FALSE(look->deleteAll());
    EXPECT_EQ(calls, 0);
}

} // namespace
