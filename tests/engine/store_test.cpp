#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    {
        auto before = openStore(path_);
        ASSERT_NE(before, nullptr);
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
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing us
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
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10 open, 11 never full, 12 message, 13 memory, 14 old value, 15 unsaved";
    // Whatever the full disk did, the file still opens and the first coin is there.
    auto store = openStore(p);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coin"), 25);
}
