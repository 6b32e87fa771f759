#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/Store.h"

namespace fs = std::filesystem;
using eng::Store;
using Values = std::vector<std::pair<std::string, int>>;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

/// Runs SQL on the file through a connection of its own, as another program would.
void rawSql(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string why = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

/// Opens a store that must open, collecting every error it reports.
std::unique_ptr<Store> openStore(const fs::path& p, std::vector<std::string>* errors = nullptr) {
    std::string error;
    auto store = Store::open(p.string(), &error);
    EXPECT_NE(store, nullptr) << error;
    if (store && errors) store->setErrorHandler([errors](const std::string& m) { errors->push_back(m); });
    return store;
}

/// Each test gets a fresh folder that any user may enter.
class StoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rodaz-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        path_ = dir_ / "save.db";
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path path_;
};

} // namespace

TEST(StoreTest, AbsentKeysReadZeroAndWritesReplaceTheValue) {
    std::string error;
    auto store = Store::open(":memory:", &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->getInt("Coin"), 0);
    EXPECT_TRUE(store->all().empty());

    EXPECT_TRUE(store->setInt("Coin", 120));
    EXPECT_TRUE(store->setInt("Coin", 170)); // absolute, not added
    EXPECT_TRUE(store->setInt("Level", 3));
    EXPECT_TRUE(store->setInt("BlueGem", -2));
    EXPECT_EQ(store->getInt("Coin"), 170);
    EXPECT_EQ(store->getInt("coin"), 0); // keys are case-sensitive
    EXPECT_EQ(store->all(), (Values{{"BlueGem", -2}, {"Coin", 170}, {"Level", 3}}));

    EXPECT_TRUE(store->deleteAll());
    EXPECT_EQ(store->getInt("Coin"), 0);
    EXPECT_TRUE(store->all().empty());
    EXPECT_FALSE(store->hasUnsavedChanges());
}

TEST_F(StoreFileTest, ValuesSurviveReopenIncludingExtremesAndOddKeys) {
    const Values written = {
        {"", 1},
        {"Coin", INT_MAX},
        {"Health", INT_MIN},
        {"Level", 0}, // written 0 is still a key
        {"Mana", -1},
        {"it's \"x\"; DROP TABLE store; --", 42},
        {"\xc5\xbd\xc3\xa9l\xc3\xa9zo", 7},
    };
    fs::path nested = dir_ / "a" / "b" / "save.db"; // missing folders are created
    {
        auto store = openStore(nested);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("Coin", 5));
        for (auto& [k, v] : written)
            ASSERT_TRUE(store->setInt(k, v)) << k;
    }
    auto store = openStore(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->all(), written);
    EXPECT_EQ(store->getInt("Coin"), INT_MAX);
    EXPECT_EQ(store->getInt("Health"), INT_MIN);
}

TEST_F(StoreFileTest, DeleteAllEmptiesTheFile) {
    {
        auto store = openStore(path_);
        ASSERT_NE(store, nullptr);
        store->setInt("Coin", 900);
        store->setInt("Sword", 1);
        ASSERT_TRUE(store->deleteAll());
        ASSERT_TRUE(store->setInt("Level", 1));
    }
    auto store = openStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->all(), (Values{{"Level", 1}}));
}

TEST_F(StoreFileTest, KeysKeptThroughDeleteAllOutliveItEvenWhenItIsRetried) {
    std::vector<std::string> errors;
    {
        auto store = openStore(path_, &errors);
        ASSERT_NE(store, nullptr);
        store->keepThroughDeleteAll("Settings.");
        store->setInts({{"Coin", 900}, {"Settings.MusicVolume", 40}, {"SettingsX", 1}});
        ASSERT_TRUE(store->deleteAll());
        EXPECT_EQ(store->all(), (Values{{"Settings.MusicVolume", 40}})) << "only the prefix is kept";

        // A deletion that fails while another program holds the file keeps them when retried.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        store->setBusyTimeout(0);
        store->setInt("Level", 2);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(store->deleteAll());
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        EXPECT_TRUE(store->setInt("Coin", 5));
    }
    auto store = openStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->all(), (Values{{"Coin", 5}, {"Settings.MusicVolume", 40}}));
    ASSERT_TRUE(store->deleteAll());
    EXPECT_TRUE(store->all().empty()) << "a store that keeps nothing deletes every key";
}

TEST_F(StoreFileTest, AWriteSurvivesTheProcessBeingKilled) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        auto store = Store::open(path_.string(), &error);
        char ok = store && store->setInt("Coin", 1000) && store->setInt("Coin", 4321) ? '1' : '0';
        if (write(pipeFds[1], &ok, 1) != 1) _exit(2);
        for (;;)
            pause(); // killed here, the store still open
    }
    close(pipeFds[1]);
    char reported = 0;
    ssize_t got = read(pipeFds[0], &reported, 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(reported, '1') << "setInt failed in the child";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The write log was never folded back into the file: recovery must find the value there.
    EXPECT_TRUE(fs::exists(path_.string() + "-wal"));

    auto store = openStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coin"), 4321);
}

TEST_F(StoreFileTest, AFileThatIsNotAStoreIsRefusedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* expectedInMessage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             writeBytes(p, std::string("Coin=100\n\x01\x02 not a database", 26) + std::string(4096, 'z'));
         },
         "damaged"},
        {"valid header, damaged body",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Coin', 5);");
             std::string bytes = readBytes(p);
             for (size_t i = 100; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xA5);
             writeBytes(p, bytes);
         },
         "damaged"},
        {"value column may hold text",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value TEXT)"); },
         "store"},
        {"value column may be null",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER)"); },
         "store"},
        {"key is not the primary key",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE store(key TEXT, value INTEGER NOT NULL)"); },
         "store"},
        {"an extra column",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT)");
         },
         "store"},
        {"store is a view",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE t(a); CREATE VIEW store AS SELECT a FROM t"); },
         "view"},
        {"some other database",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "other database"},
        {"a value beyond 32 bits",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Coin', 5), ('Level', 2147483648);");
         },
         "'Level'"},
        {"a key that is not text",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Coin', 5), (CAST('Coin' AS BLOB), 9);");
         },
         "not text"},
        {"an empty key",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES(NULL, 9);");
         },
         "not text"},
        {"a save from a newer version",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Coin', 5); PRAGMA user_version=" +
                           std::to_string(Store::kSchemaVersion + 1));
         },
         "newer version"},
        // SQL of its own in a save would run on the game's writes: a trigger that empties the
        // table after each purchase, a view, another table, an index, a looser key.
        {"a trigger of its own",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Coin', 5);"
                       "CREATE TRIGGER t AFTER INSERT ON store BEGIN DELETE FROM store; END;");
         },
         "trigger 't'"},
        {"an update trigger",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE TRIGGER u AFTER UPDATE ON store BEGIN DELETE FROM store; END;");
         },
         "trigger 'u'"},
        {"a view beside the table",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE VIEW coins AS SELECT value FROM store WHERE key = 'Coin'");
         },
         "view 'coins'"},
        {"another table beside it",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE TABLE notes(text TEXT)");
         },
         "table 'notes'"},
        {"an index of its own",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "CREATE INDEX byValue ON store(value)");
         },
         "index 'byValue'"},
        {"keys that ignore case",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT COLLATE NOCASE PRIMARY KEY, value INTEGER NOT NULL)");
         },
         "table 'store' is not"},
        {"a value that is not a whole number",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Mana', 'lots');");
         },
         "'Mana'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = dir_ / (std::string(c.name) + ".db");
        c.make(p);
        const std::string before = readBytes(p);
        ASSERT_FALSE(before.empty());

        std::string error;
        auto store = Store::open(p.string(), &error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expectedInMessage), std::string::npos) << error;
        EXPECT_EQ(readBytes(p), before);
        EXPECT_FALSE(fs::exists(p.string() + "-wal"));
    }
}

TEST_F(StoreFileTest, APathThatCannotHoldAStoreIsAnErrorNamingIt) {
    writeBytes(dir_ / "plain-file", "x");
    fs::create_directory(dir_ / "folder");
    for (fs::path p : {dir_ / "folder", dir_ / "plain-file" / "save.db"}) {
        std::string error;
        EXPECT_EQ(Store::open(p.string(), &error), nullptr) << p;
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    }
    EXPECT_EQ(readBytes(dir_ / "plain-file"), "x");
}

namespace {

/// What a store on a write-protected file or folder must do; returns the first broken promise.
std::string checkReadOnlyStore(const fs::path& p) {
    std::string error;
    auto store = Store::open(p.string(), &error);
    if (!store) return "open failed: " + error;
    std::vector<std::string> errors;
    store->setErrorHandler([&](const std::string& m) { errors.push_back(m); });
    if (!store->readOnly()) return "not opened read-only";
    if (store->getInt("Coin") != 50) return "Coin reads " + std::to_string(store->getInt("Coin"));
    if (store->setInt("Coin", 75)) return "the write claimed success";
    if (errors.size() != 1 || errors[0].find(p.string()) == std::string::npos)
        return "the error does not name the file: " + (errors.empty() ? std::string("(none)") : errors[0]);
    if (store->getInt("Coin") != 75) return "the new value was not kept in memory";
    if (!store->hasUnsavedChanges()) return "the failed write is not pending";
    if (store->deleteAll() || errors.size() != 2) return "deleteAll did not fail with a report";
    return "";
}

/// Runs `check` in a child process that has dropped root, so the system itself refuses writes.
std::string asUnprivilegedUser(const std::function<std::string()>& check) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(pipeFds[0]);
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot drop root";
        ssize_t n = write(pipeFds[1], result.data(), result.size());
        _exit(n == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string result;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + result;
    return result;
}

} // namespace

TEST_F(StoreFileTest, AWriteProtectedSaveReadsButReportsEveryWrite) {
    constexpr auto readOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr auto readOnlyFolder =
        readOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        const char* name;
        bool protectFolder;
    };
    for (Case c : {Case{"file", false}, Case{"folder", true}}) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir_ / c.name;
        fs::path p = folder / "save.db";
        {
            auto store = openStore(p);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setInt("Coin", 50));
        }
        if (c.protectFolder) {
            fs::permissions(p, fs::perms::all); // only the folder stands in the way
            fs::permissions(folder, readOnlyFolder);
        } else {
            fs::permissions(p, readOnlyFile);
        }
        EXPECT_EQ(checkReadOnlyStore(p), "");
        if (geteuid() == 0) {
            EXPECT_EQ(asUnprivilegedUser([&] { return checkReadOnlyStore(p); }), "");
        }

        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        auto store = openStore(p);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("Coin"), 50) << "a read-only file was written";
    }
}

TEST_F(StoreFileTest, AFailedWriteIsRetriedByTheNextWrite) {
    {
        auto store = openStore(path_);
        ASSERT_NE(store, nullptr);
        store->setInt("Mana", 3);
    }
    // Another program holding the write lock makes our writes fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    std::vector<std::string> errors;
    auto store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    store->setBusyTimeout(0);

    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->setInt("Coin", 100));
    EXPECT_FALSE(store->setInt("Coin", 125));
    EXPECT_FALSE(store->setInt("WhiteGem", 5));
    ASSERT_EQ(errors.size(), 3u);
    for (auto& e : errors)
        EXPECT_NE(e.find(path_.string()), std::string::npos) << e;
    EXPECT_EQ(store->lastError(), errors.back());
    EXPECT_EQ(store->getInt("Coin"), 125); // the game goes on with the new values
    EXPECT_TRUE(store->hasUnsavedChanges());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(store->setInt("Health", 2));
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(errors.size(), 3u);

    // A failed deletion empties memory at once and is carried out by the next write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->deleteAll());
    EXPECT_TRUE(store->all().empty());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Read beside it, as `rodaz save show` would while the game plays.
    {
        std::string error;
        auto before = Store::open(path_.string(), &error, Store::Access::Read);
        ASSERT_NE(before, nullptr) << error;
        EXPECT_EQ(before->all(), (Values{{"Coin", 125}, {"Health", 2}, {"Mana", 3}, {"WhiteGem", 5}}));
    }
    EXPECT_TRUE(store->setInt("Level", 1));
    store.reset();

    auto after = openStore(path_);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->all(), (Values{{"Level", 1}}));
}

namespace {

/// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(StoreTest, DefaultSavePathFollowsTheUsersDataFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/u", "/home/u", "/data/u/rodaz/save.db"},
        {"/data/u/", std::nullopt, "/data/u/rodaz/save.db"},
        {"", "/home/u", "/home/u/.local/share/rodaz/save.db"},
        {"relative/dir", "/home/u", "/home/u/.local/share/rodaz/save.db"},
        {std::nullopt, "/home/u", "/home/u/.local/share/rodaz/save.db"},
        {std::nullopt, "", "./rodaz-save.db"},
        {std::nullopt, std::nullopt, "./rodaz-save.db"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(eng::defaultSavePath(), c.expected)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

// A disk that fills up in the middle of play: the failing write names the file, the value stays
// in memory, and what was saved before stays saved.
TEST_F(StoreFileTest, AFullDiskIsReportedAndLosesNothingSaved) {
    fs::path p = dir_ / "full" / "save.db";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The signal a write past the limit raises is left as it is: the store must not die of it.
        std::vector<std::string> errors;
        auto store = openStore(p, &errors);
        if (!store || !store->setInt("Coin", 25)) _exit(10);
        rlimit lim{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &lim);
        // Long keys fill the file quickly.
        int failedAt = -1;
        for (int i = 0; i < 5000 && failedAt < 0; ++i)
            if (!store->setInt(std::string(300, 'k') + std::to_string(i), i)) failedAt = i;
        if (failedAt < 0) _exit(11);
        if (errors.empty() || errors.back().find(p.string()) == std::string::npos) _exit(12);
        if (store->getInt(std::string(300, 'k') + std::to_string(failedAt)) != failedAt) _exit(13);
        if (store->getInt("Coin") != 25) _exit(14);
        if (!store->hasUnsavedChanges()) _exit(15);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10 open, 11 never full, 12 message, 13 memory, 14 old value, 15 unsaved";
    // Whatever the full disk did, the file still opens and the first coin is there.
    auto store = openStore(p);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coin"), 25);
}

namespace {

/// Runs `check` in a child process and returns what it reports (or how it died).
std::string inChild(const std::function<std::string()>& check) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(pipeFds[0]);
        std::string result = check();
        ssize_t n = write(pipeFds[1], result.data(), result.size());
        _exit(n == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string result;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
    return result;
}

/// The message of an open that must fail, or a note that it opened.
std::string refusal(const fs::path& p) {
    std::string error;
    auto store = Store::open(p.string(), &error);
    return store ? "opened" : error;
}

/// Every key and value in the file, read through a connection of its own.
Values savedValues(const fs::path& p) {
    Values out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM store ORDER BY key", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                             sqlite3_column_int(s, 1));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

int userVersion(const fs::path& p) {
    int version = -1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
        if (s && sqlite3_step(s) == SQLITE_ROW) version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return version;
}

/// Leaves `p` as a game killed while playing leaves it: its journal beside it, not folded back.
void killedWhilePlaying(const fs::path& p, const Values& values) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        auto store = Store::open(p.string(), &error);
        bool ok = store != nullptr;
        for (auto& [k, v] : values)
            ok = ok && store->setInt(k, v);
        char c = ok ? '1' : '0';
        if (write(pipeFds[1], &c, 1) != 1) _exit(2);
        for (;;)
            pause();
    }
    close(pipeFds[1]);
    char c = 0;
    ssize_t got = read(pipeFds[0], &c, 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(c, '1');
}

/// Every file in `dir` with its bytes, but for the journal's shared index (any reader updates it).
std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "-shm") != 0) out[name] = readBytes(e.path());
    }
    return out;
}

std::string names(const std::map<std::string, std::string>& files) {
    std::string out;
    for (auto& [name, bytes] : files)
        out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    return out;
}

} // namespace

// Two games on one save would each keep their own copy and undo each other's writes.
TEST_F(StoreFileTest, OnlyOneGameAtATimeMayOpenASave) {
    auto first = openStore(path_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->setInt("Coin", 10));

    const std::string sameProcess = refusal(path_);
    const std::string otherProcess = inChild([&] { return refusal(path_); });
    for (const std::string& message : {sameProcess, otherProcess}) {
        EXPECT_NE(message.find(path_.string()), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another game"), std::string::npos) << message;
    }
    // Looking is allowed while it plays, and sees what was saved.
    std::string error;
    auto look = Store::open(path_.string(), &error, Store::Access::Read);
    ASSERT_NE(look, nullptr) << error;
    EXPECT_EQ(look->all(), (Values{{"Coin", 10}}));
    EXPECT_FALSE(look->setInt("Coin", 11));
    look.reset();
    EXPECT_EQ(first->getInt("Coin"), 10);

    first.reset();
    EXPECT_EQ(inChild([&] { return refusal(path_); }), "opened");
    // A game killed while playing lets the next one in.
    killedWhilePlaying(path_, {{"Coin", 20}});
    auto next = openStore(path_);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getInt("Coin"), 20);
}

// SQLite would read a name beginning with "file:" as an address with options.
TEST_F(StoreFileTest, ASavePathIsAlwaysAPlainFileName) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    for (const char* name : {"file:x.db", "file:m?mode=memory", "file:r.db?mode=ro&cache=shared"}) {
        SCOPED_TRACE(name);
        {
            std::string error;
            auto store = Store::open(name, &error);
            ASSERT_NE(store, nullptr) << error;
            EXPECT_TRUE(store->setInt("Coin", 7));
        }
        EXPECT_TRUE(fs::is_regular_file(dir_ / name));
        std::string error;
        auto again = Store::open(name, &error);
        ASSERT_NE(again, nullptr) << error;
        EXPECT_EQ(again->getInt("Coin"), 7);
    }
    fs::current_path(before);
    for (const char* other : {"x.db", "m", "r.db"})
        EXPECT_FALSE(fs::exists(dir_ / other)) << other;
}

TEST_F(StoreFileTest, TheSaveRecordsTheLayoutItWasWrittenWith) {
    {
        auto store = openStore(path_);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("Coin", 3));
    }
    EXPECT_EQ(userVersion(path_), Store::kSchemaVersion);
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 3}})); // not a key among the game's

    // A save from before the layout was recorded has the same table: it is read and marked.
    fs::path old = dir_ / "old.db";
    rawSql(old, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                "INSERT INTO store VALUES('Level', 4)");
    ASSERT_EQ(userVersion(old), 0);
    {
        std::string error;
        auto look = Store::open(old.string(), &error, Store::Access::Read);
        ASSERT_NE(look, nullptr) << error;
        EXPECT_EQ(look->all(), (Values{{"Level", 4}}));
    }
    EXPECT_EQ(userVersion(old), 0) << "looking marked it";
    auto store = openStore(old);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->all(), (Values{{"Level", 4}}));
    EXPECT_EQ(userVersion(old), Store::kSchemaVersion);
}

// `rodaz save show` looks only: no file it reads, journal included, may change, and a save that
// does not exist is not made.
TEST_F(StoreFileTest, LookingAtASaveChangesNoFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        Values expected;
    };
    const std::vector<Case> cases = {
        {"closed by the game",
         [](const fs::path& p) {
             auto store = openStore(p);
             if (store) store->setInt("Coin", 40);
         },
         {{"Coin", 40}}},
        {"the game killed while playing",
         [](const fs::path& p) {
             killedWhilePlaying(p, {{"Mana", 2}, {"Coin", 8}});
         },
         {{"Coin", 8}, {"Mana", 2}}},
        {"an older layout in the rollback journal",
         [](const fs::path& p) {
             rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                       "INSERT INTO store VALUES('Sword', 1)");
         },
         {{"Sword", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir_ / c.name;
        fs::create_directories(folder);
        fs::path p = folder / "save.db";
        c.make(p);
        const auto before = folderBytes(folder);
        {
            std::string error;
            auto look = Store::open(p.string(), &error, Store::Access::Read);
            ASSERT_NE(look, nullptr) << error;
            EXPECT_TRUE(look->readOnly());
            EXPECT_EQ(look->all(), c.expected);
            look->setErrorHandler([](const std::string&) {});
            EXPECT_FALSE(look->setInt("Coin", 1));
            EXPECT_FALSE(look->deleteAll());
        }
        const auto after = folderBytes(folder);
        EXPECT_TRUE(after == before) << "before: " << names(before) << "\nafter: " << names(after);
    }
    fs::path missing = dir_ / "never" / "save.db";
    std::string error;
    EXPECT_EQ(Store::open(missing.string(), &error, Store::Access::Read), nullptr);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "never"));
}

// A purchase's keys go in one commit: the file holds all of them or none.
TEST_F(StoreFileTest, AGroupOfWritesIsSavedWholeInItsOrder) {
    std::vector<std::string> errors;
    auto store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("Coin", 1000));
    std::vector<std::string> told;
    store->setWriteObserver([&](std::string_view k, int v, bool saved) {
        told.push_back(std::string(saved ? "saved " : "writing ") + std::string(k) + " " + std::to_string(v));
    });
    EXPECT_TRUE(store->setInts({{"Sword", 1}, {"Coin", 980}}));
    EXPECT_EQ(told, (std::vector<std::string>{"writing Sword 1", "writing Coin 980", "saved Sword 1",
                                              "saved Coin 980"}));
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 980}, {"Sword", 1}}));

    // Another program holds the file: neither key reaches it, both stay in memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    told.clear();
    EXPECT_FALSE(store->setInts({{"Coin", 880}, {"Health", 1}}));
    EXPECT_EQ(told, (std::vector<std::string>{"writing Coin 880", "writing Health 1"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Coin' = 880, 'Health' = 1"), std::string::npos) << errors[0];
    EXPECT_EQ(store->getInt("Health"), 1);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 980}, {"Sword", 1}}));
    EXPECT_TRUE(store->setInt("Mana", 2));
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 880}, {"Health", 1}, {"Mana", 2}, {"Sword", 1}}));
}

// Another program holding the write lock must not stall the game on every write.
TEST_F(StoreFileTest, AHeldWriteLockCostsOneShortWaitNotOnePerWrite) {
    std::vector<std::string> errors;
    auto store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(store->setInt("Coin", i * 25));
    const auto waited = std::chrono::steady_clock::now() - start;
    // One second per write would be ten; the first write waits a moment, the rest not at all.
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_EQ(errors.size(), 10u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->setInt("Level", 1));
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 250}, {"Level", 1}}));
}

// Each failure says why, and a name with a control byte in it is printed whole.
TEST_F(StoreFileTest, AFailureSaysWhyAndNamesItWhole) {
    // A folder that cannot be written (as a user the system holds to it).
    fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    auto unwritable = [&] {
        std::string m = refusal(locked / "save.db");
        return m.find(locked.string()) != std::string::npos &&
                       m.find("Permission denied") != std::string::npos
                   ? std::string()
                   : m;
    };
    EXPECT_EQ(geteuid() == 0 ? asUnprivilegedUser(unwritable) : unwritable(), "");

    // A disk that is full at open (a file-size limit in a child), the signal left as it is.
    fs::path full = dir_ / "full.db";
    std::string atOpen = inChild([&] {
        rlimit lim{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &lim);
        return refusal(full);
    });
    EXPECT_NE(atOpen.find(full.string()), std::string::npos) << atOpen;
    EXPECT_NE(atOpen.find("1024 bytes"), std::string::npos) << atOpen;

    // Names with a NUL byte.
    const std::string withNul("Co\0in", 5);
    std::string error;
    EXPECT_EQ(Store::open((dir_ / withNul).string(), &error), nullptr);
    EXPECT_EQ(error.find('\0'), std::string::npos);
    EXPECT_NE(error.find("Co\\x00in"), std::string::npos) << error;
    std::vector<std::string> errors;
    {
        auto store = openStore(path_);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt(withNul, 5)); // a key may hold any byte; it is kept whole
    }
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt(withNul), 5);
    EXPECT_EQ(store->getInt("Co"), 0);
    EXPECT_FALSE(store->setInt(withNul, 6));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\0'), std::string::npos);
    EXPECT_NE(errors[0].find("'Co\\x00in' = 6"), std::string::npos) << errors[0];
}

// The lock and the journal follow the file, not its name: another name for the save (a symbolic
// link to it or to its folder, a path through "..") is the same save, and a second name made by
// a hard link is refused outright, since its journal would not be the one beside the first.
TEST_F(StoreFileTest, AnotherNameForTheSaveIsTheSameSave) {
    auto first = openStore(path_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->setInt("Coin", 10));

    fs::create_symlink(path_, dir_ / "link.db");
    fs::create_directory_symlink(dir_, dir_ / "alias");
    fs::create_directory(dir_ / "sub");
    for (const fs::path& other :
         {dir_ / "link.db", dir_ / "alias" / "save.db", dir_ / "sub" / ".." / "save.db"}) {
        SCOPED_TRACE(other.string());
        for (const std::string& message : {refusal(other), inChild([&] { return refusal(other); })}) {
            EXPECT_NE(message.find("in use by another game"), std::string::npos) << message;
            EXPECT_NE(message.find(other.string()), std::string::npos) << message;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "link.db.lock"));
    EXPECT_FALSE(fs::exists(dir_ / "link.db-wal"));

    const fs::path hard = dir_ / "hard.db";
    fs::create_hard_link(path_, hard);
    for (const std::string& message : {refusal(hard), inChild([&] { return refusal(hard); })}) {
        EXPECT_NE(message.find(hard.string()), std::string::npos) << message;
        EXPECT_NE(message.find("2 names"), std::string::npos) << message;
    }
    for (const char* journal : {"hard.db-wal", "hard.db-shm", "hard.db-journal"})
        EXPECT_FALSE(fs::exists(dir_ / journal)) << journal;
    first.reset();
    EXPECT_NE(refusal(path_).find("2 names"), std::string::npos) << "neither name plays while both exist";
    fs::remove(hard);

    // Through the link, once the first game is gone, it is the same save: the same values, and
    // the journal and the lock beside the file itself.
    {
        auto again = openStore(dir_ / "link.db");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getInt("Coin"), 10);
        EXPECT_TRUE(again->setInt("Coin", 12));
        EXPECT_TRUE(fs::exists(dir_ / "save.db-wal"));
        EXPECT_FALSE(fs::exists(dir_ / "link.db-wal"));
        EXPECT_NE(refusal(path_).find("in use by another game"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.db")) << "the link is left a link";
    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 12}}));
}

namespace {

/// A save as a backup holds it: written by another program, no journal beside it.
void backupSave(const fs::path& p, const Values& values) {
    std::string sql =
        "PRAGMA journal_mode=DELETE; CREATE TABLE store(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "PRAGMA user_version=" +
        std::to_string(Store::kSchemaVersion) + ";";
    for (auto& [k, v] : values)
        sql += "INSERT INTO store VALUES('" + k + "', " + std::to_string(v) + ");";
    rawSql(p, sql);
}

} // namespace

// Another save moved over the file while a game plays is never written over: the game sees that
// the file at the path is not the one it opened, says so, stops saving, and leaves no journal
// that could later be applied to the other file.
TEST_F(StoreFileTest, ASaveReplacedUnderARunningGameIsLeftAsItIs) {
    std::vector<std::string> errors;
    auto store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInts({{"Coin", 10}, {"Gem", 1}}));

    backupSave(dir_ / "backup.db", {{"Coin", 500}, {"Gem", 7}});
    fs::rename(dir_ / "backup.db", path_);
    EXPECT_FALSE(store->setInt("Coin", 11));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no longer the file"), std::string::npos) << errors[0];
    EXPECT_EQ(store->getInt("Coin"), 11) << "the value stays in memory";
    EXPECT_EQ(fs::file_size(path_.string() + "-wal"), 0u)
        << "a kill now would leave a journal for the other file";
    EXPECT_FALSE(store->deleteAll());
    EXPECT_EQ(errors.size(), 2u) << "every later write is refused too";
    store.reset(); // its last attempt to save goes nowhere either

    EXPECT_EQ(savedValues(path_), (Values{{"Coin", 500}, {"Gem", 7}}));
    auto next = openStore(path_);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->all(), (Values{{"Coin", 500}, {"Gem", 7}}));
    next.reset();

    // A save removed while the game plays is not made again behind the player's back.
    errors.clear();
    store = openStore(path_, &errors);
    ASSERT_NE(store, nullptr);
    fs::remove(path_);
    EXPECT_FALSE(store->setInt("Coin", 3));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no longer the file"), std::string::npos) << errors[0];
    store.reset();
    EXPECT_FALSE(fs::exists(path_));
}

// A game killed after its file was replaced leaves a journal written for the file it had open;
// applied to the one now at the path it would undo that save's values with its integrity "ok".
// The journal is never applied: the save is refused and both files are left as they are, and
// looking at the save shows its own values.
TEST_F(StoreFileTest, AJournalLeftForAnotherFileIsNeverApplied) {
    killedWhilePlaying(path_, {{"Coin", 20}, {"Gem", 3}});
    const fs::path journal = path_.string() + "-wal";
    ASSERT_TRUE(fs::exists(journal));
    backupSave(dir_ / "backup.db", {{"Coin", 500}, {"Gem", 7}});
    fs::rename(dir_ / "backup.db", path_);
    const std::string saveBytes = readBytes(path_), journalBytes = readBytes(journal);

    const std::string message = refusal(path_);
    EXPECT_NE(message.find(path_.string()), std::string::npos) << message;
    EXPECT_NE(message.find("journal"), std::string::npos) << message;
    EXPECT_NE(message.find("left untouched"), std::string::npos) << message;
    EXPECT_EQ(readBytes(path_), saveBytes);
    EXPECT_EQ(readBytes(journal), journalBytes);

    std::string error;
    auto look = Store::open(path_.string(), &error, Store::Access::Read);
    ASSERT_NE(look, nullptr) << error;
    EXPECT_EQ(look->all(), (Values{{"Coin", 500}, {"Gem", 7}}));
    look.reset();
    EXPECT_EQ(readBytes(path_), saveBytes);

    // The same kill without the replacement: the journal is the file's own, and recovery applies it.
    fs::path own = dir_ / "own" / "save.db";
    fs::create_directories(own.parent_path());
    killedWhilePlaying(own, {{"Coin", 20}});
    auto store = openStore(own);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coin"), 20);
}
