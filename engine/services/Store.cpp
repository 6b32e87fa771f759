#include "engine/services/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/core/Printable.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Reads at open may wait for another program's write to finish.
constexpr int kOpenBusyTimeoutMs = 1000;
// A write waits this long for another program holding the file: a hitch, not a freeze.
constexpr int kWriteBusyTimeoutMs = 200;
// The last attempt when the store closes may wait longer; nothing else is waiting then.
constexpr int kCloseBusyTimeoutMs = 1000;

std::string where(const std::string& path) {
    return "save file '" + printable(path) + "'";
}

std::string keyName(std::string_view key) {
    return "'" + printable(key) + "'";
}

// The browser copies the save to its lasting storage a whole file at a time, between frames: a
// rollback journal is gone by then, so every copy holds one whole commit, where WAL's two files
// could be copied at different commits.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

/// Why a write to the file at `path` may have stopped short when the system gave no reason.
std::string spaceNote(const std::string& path) {
    rlimit lim{};
    if (::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        return "files may not grow beyond " + std::to_string(lim.rlim_cur) + " bytes here";
    struct statvfs fsInfo {};
    fs::path folder = fs::path(path).parent_path();
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fsInfo) == 0) {
        const unsigned long long free = static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize;
        if (free < (1ull << 20)) return "the disk is full (" + std::to_string(free) + " bytes free)";
    }
    return "";
}

/// SQLite's message, with the system's reason when a file operation failed.
std::string cause(sqlite3* db, const std::string& path) {
    std::string why = sqlite3_errmsg(db);
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const bool fileFault = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
                           primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (!fileFault) return why;
    const int sys = sqlite3_system_errno(db);
    std::string note = sys != 0 ? std::string(std::strerror(sys)) : std::string();
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL) {
        std::string space = spaceNote(path);
        if (!space.empty()) note += (note.empty() ? "" : "; ") + space;
    }
    return note.empty() ? why : why + " (" + note + ")";
}

/// The name SQLite is given: a save path is a plain file path, never a "file:" address.
std::string plainFileName(const std::string& path) {
    return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

/// Finalizes the statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
};

/// True when `p` may not be written, by the system's say or by its mode alone: a save marked
/// read-only stays untouched even for a user the system would let write it.
bool writeProtected(const fs::path& p) {
    std::error_code ec;
    auto st = fs::status(p, ec);
    if (ec || !fs::exists(st)) return false;
    constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & anyWrite) == fs::perms::none || ::access(p.c_str(), W_OK) != 0;
}

bool sameName(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

/// A read-only "file:" URI for `path`, percent-encoding everything URI syntax could misread.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + "?immutable=1";
}

/// The game's table as SQLite keeps its statement, spaces and case aside.
constexpr std::string_view kStoreTable = "createtablestore(keytextprimarykey,valueintegernotnull)";

std::string squeezed(const std::string& sql) {
    std::string out;
    for (unsigned char c : sql)
        if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

/// Checks that the file is SQLite and holds our table (or nothing at all yet), and nothing else:
/// a trigger, a view or a table of its own would run or be read beside the game's writes.
/// Returns an SQLite code; `problem` explains a wrong shape, `missing` is set for an empty database.
int inspect(sqlite3* db, std::string& problem, bool& missing) {
    missing = false;
    bool haveStore = false, otherTables = false;
    std::string storeType, storeSql, extra;
    {
        Statement s(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
        if (s.rc != SQLITE_OK) return s.rc;
        int rc;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            std::string type = s.text(0), name = s.text(1);
            if (sameName(name, "store")) {
                haveStore = true;
                storeType = type;
                storeSql = s.text(2);
                continue;
            }
            if (type == "index" && name == "sqlite_autoindex_store_1") continue; // its primary key
            if (type == "table" && name.rfind("sqlite_", 0) != 0) otherTables = true;
            if (extra.empty()) extra = type + " " + quote(name);
        }
        if (rc != SQLITE_DONE) return rc;
    }
    if (!haveStore) {
        if (otherTables)
            problem = "it is some other database (no 'store' table)";
        else if (!extra.empty())
            problem = "it holds a " + extra + " and no 'store' table";
        missing = problem.empty();
        return SQLITE_OK;
    }
    if (storeType != "table") {
        problem = "'store' is a " + storeType + ", not a table";
        return SQLITE_OK;
    }
    Statement s(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)");
    if (s.rc != SQLITE_OK) return s.rc;
    sqlite3_bind_text(s.stmt, 1, "store", -1, SQLITE_STATIC);
    int columns = 0, rc;
    bool keyOk = false, valueOk = false;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        ++columns;
        std::string name = s.text(0), type = s.text(1);
        bool notNull = sqlite3_column_int(s.stmt, 2) != 0;
        int pk = sqlite3_column_int(s.stmt, 3);
        if (sameName(name, "key")) keyOk = sameName(type, "TEXT") && pk == 1;
        if (sameName(name, "value")) valueOk = sameName(type, "INTEGER") && notNull && pk == 0;
    }
    if (rc != SQLITE_DONE) return rc;
    // The statement too: a collation or a constraint of its own changes what a write does.
    if (columns != 2 || !keyOk || !valueOk || squeezed(storeSql) != kStoreTable)
        problem = "table 'store' is not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
    else if (!extra.empty())
        problem = "it holds SQL of its own beside the game's table (" + extra + ")";
    return SQLITE_OK;
}

} // namespace

Store::Store(std::string path, sqlite3* db, bool readOnly, int lockFd)
    : path_(std::move(path)), db_(db), readOnly_(readOnly), lockFd_(lockFd),
      busyTimeoutMs_(kWriteBusyTimeoutMs) {
    onError_ = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
}

Store::~Store() {
    if (hasUnsavedChanges() && !readOnly_) {
        // Already reported when the write failed; nobody is left to tell now.
        onError_ = nullptr;
        busyTimeoutMs_ = kCloseBusyTimeoutMs;
        lastWriteBusy_ = false;
        flush("unsaved values", 0);
    }
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
    // Only once the file is closed may another process take it over.
    if (lockFd_ >= 0) ::close(lockFd_);
}

namespace {

/// Takes the save's lock for the life of the process: another game on the same save would keep
/// its own copy of the values and the last writer would undo the other's writes. The lock sits
/// beside the file itself, so every name that reaches the file takes the same one. Returns the
/// descriptor, -1 when no lock file can be made (a store that cannot be written needs none), or
/// -2 with `error` set when the save is taken.
int takeLock(const std::string& file, const std::string& path, bool readOnly, std::string& error) {
    const std::string lockPath = file + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int createErrno = errno;
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (readOnly) return -1;
        error = where(path) + ": cannot create its lock file '" + printable(lockPath) +
                "': " + std::strerror(createErrno);
        return -2;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            error = where(path) +
                    " is in use by another game; only one may play on a save at a time, so close "
                    "the other first";
        else
            error = where(path) + ": cannot lock '" + printable(lockPath) + "': " + std::strerror(e);
        return -2;
    }
    return fd;
}

/// A file's identity: the same whatever name reaches it, and another for a file put in its place.
struct FileId {
    uint64_t device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
    bool exists() const { return inode != 0; }
};

FileId fileId(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (size) *size = st.st_size;
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

/// The file a save path names: absolute, with every symbolic link followed, the last one too
/// even when the file it points to is yet to be made.
std::string fileItself(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code linkEc;
        if (!fs::is_symlink(fs::symlink_status(p, linkEc))) break;
        const fs::path target = fs::read_symlink(p, linkEc);
        if (linkEc) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    const fs::path real = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal().string() : real.string();
}

/// What the lock file keeps of the last game that played: the file it opened and its journal,
/// so that a journal left by a killed game is applied only to the file it was written for.
struct LastGame {
    FileId save, journal;
};

LastGame readLastGame(const std::string& file) {
    LastGame last;
    const int fd = ::open((file + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return last;
    char text[160] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    unsigned long long v[4];
    if (n > 0 && std::sscanf(text, "save %llu %llu journal %llu %llu", &v[0], &v[1], &v[2], &v[3]) == 4)
        last = {{v[0], v[1]}, {v[2], v[3]}};
    return last;
}

void writeLastGame(int lockFd, const LastGame& game) {
    char text[160];
    const int n = std::snprintf(text, sizeof text, "save %llu %llu journal %llu %llu\n",
                                static_cast<unsigned long long>(game.save.device),
                                static_cast<unsigned long long>(game.save.inode),
                                static_cast<unsigned long long>(game.journal.device),
                                static_cast<unsigned long long>(game.journal.inode));
    if (::ftruncate(lockFd, 0) == 0 && ::pwrite(lockFd, text, static_cast<size_t>(n), 0) != n) {
        // The record only guards against a journal left for another file; a save plays without it.
    }
}

/// True when the journal beside `file` is the one the last game left for a file that is no
/// longer the one at this path (another save was put in its place after that game was killed).
bool journalOfAnotherFile(const std::string& file) {
    off_t size = 0;
    const FileId journal = fileId(file + "-wal", &size);
    if (!journal.exists() || size == 0) return false;
    const LastGame last = readLastGame(file);
    return last.save.exists() && journal == last.journal && !(fileId(file) == last.save);
}

} // namespace

std::unique_ptr<Store> Store::open(const std::string& path, std::string* error, Access access) {
    int lockFd = -1;
    auto failed = [&](const std::string& message) {
        if (error) *error = message;
        if (lockFd >= 0) ::close(lockFd);
        return std::unique_ptr<Store>();
    };
    if (path.empty()) return failed("save file: no path given");
    if (path.find('\0') != std::string::npos)
        return failed(where(path) + ": a file name cannot hold a NUL byte");
    const bool memory = path == ":memory:";
    const bool writing = access == Access::Write;
    std::string file = path; // the file itself: its journal and its lock sit beside it
    bool readOnly = !writing;
    bool existed = true;
    bool foreignJournal = false;
    FileId opened;
    if (!memory) {
        std::error_code ec;
        fs::path folder = fs::path(path).parent_path();
        auto st = fs::status(path, ec);
        if (fs::is_directory(st)) return failed(where(path) + " is a folder");
        existed = fs::exists(st);
        if (!writing && !existed) return failed(where(path) + " does not exist");
        if (!existed && !folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec)
                return failed(where(path) + ": cannot create folder '" + printable(folder.string()) +
                              "': " + ec.message());
        }
        file = fileItself(path);
        folder = fs::path(file).parent_path();
        if (existed) {
            // The journal lives beside the file, so a protected folder makes the save read-only too.
            readOnly = readOnly || writeProtected(file) || writeProtected(folder);
            struct stat links {};
            // Each name would have a journal of its own, and a game on one would not see the
            // other's: one name only.
            if (writing && ::stat(file.c_str(), &links) == 0 && links.st_nlink > 1)
                return failed(where(path) + " has " + std::to_string(links.st_nlink) +
                              " names (hard links to one file); the game keeps its journal beside the "
                              "name it plays by, which a game on another name would not see, so it "
                              "plays only a save with one name: remove the others, or play a copy; it "
                              "was left untouched");
        }
        if (writing) {
            // A write past a file-size limit must fail with a message, not kill the game.
            std::signal(SIGXFSZ, SIG_IGN);
            std::string why;
            lockFd = takeLock(file, path, readOnly, why);
            if (lockFd == -2) return failed(why);
        }
        foreignJournal = journalOfAnotherFile(file);
        if (foreignJournal && writing)
            return failed(where(path) + " has beside it a journal ('" + printable(file + "-wal") +
                          "') that a game killed while playing wrote for another file, before this one "
                          "was put in its place; applied, it would change this save, so both were left "
                          "untouched: move the journal away to play this save as it is");
        opened = fileId(file);
    }
    const std::string fileName = memory ? path : plainFileName(file);

    auto connect = [&](const std::string& name, int flags, sqlite3** db) {
        int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
        if (*db) {
            sqlite3_extended_result_codes(*db, 1);
            sqlite3_busy_timeout(*db, kOpenBusyTimeoutMs);
            // Only looking: closing must not fold the journal into the file.
            if (!writing) sqlite3_db_config(*db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return rc;
    };
    sqlite3* db = nullptr;
    std::error_code ec;
    int rc;
    if (!writing && !memory && (!fs::exists(file + "-wal", ec) || foreignJournal)) {
        // No journal beside it: no game has the file open, and the file alone holds every value.
        // Read it as it stands, so that not even an empty journal is left behind. A journal
        // written for another file is not this file's.
        rc = connect(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db);
    } else {
        rc = connect(fileName, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                     &db);
    }
    if (rc != SQLITE_OK) {
        std::string why = db ? cause(db, path) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if (!existed) {
            fs::path folder = fs::path(path).parent_path();
            return failed(where(path) + " cannot be created in folder '" +
                          printable(folder.empty() ? "." : folder.string()) + "': " + why);
        }
        return failed(where(path) + " cannot be opened: " + why);
    }
    // SQLite itself falls back to reading when the system refuses writes.
    if (sqlite3_db_readonly(db, "main") == 1) readOnly = true;

    std::string problem;
    bool missing = false;
    rc = inspect(db, problem, missing);
    if (rc != SQLITE_OK && readOnly && !memory && !fs::exists(file + "-wal", ec)) {
        // A WAL file in a folder we may not write: nothing can change it, so read it as it stands.
        sqlite3_close_v2(db);
        db = nullptr;
        if (connect(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db) == SQLITE_OK)
            rc = inspect(db, problem, missing);
    }
    int version = 0;
    if (rc == SQLITE_OK) {
        Statement s(db, "PRAGMA user_version");
        rc = s.rc;
        if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_ROW) {
            version = sqlite3_column_int(s.stmt, 0);
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        std::string why = db ? cause(db, path) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
            return failed(where(path) + " is damaged or not a save file (" + why +
                          "); it was left untouched");
        return failed(where(path) + " cannot be read: " + why);
    }
    if (version > kSchemaVersion) {
        sqlite3_close_v2(db);
        return failed(where(path) + " was written by a newer version of the game (save layout " +
                      std::to_string(version) + "; this one reads up to " + std::to_string(kSchemaVersion) +
                      "); it was left untouched");
    }
    if (!problem.empty()) {
        sqlite3_close_v2(db);
        return failed(where(path) + " is not a save file: " + problem + "; it was left untouched");
    }

    std::unique_ptr<Store> store(new Store(path, db, readOnly, lockFd));
    lockFd = -1; // the store closes it now
    if (!memory) store->file_ = file;
    // Values first: a file we refuse must not even have its journal mode changed.
    if (!missing && !store->load(error)) return nullptr;
    if (readOnly) return store;
    // A commit is on disk before the call returns, whatever the journal; WAL with NORMAL
    // makes each one cheap. Should WAL be refused, the default journal is just as safe.
    if (!memory) store->exec(kJournalMode);
    store->exec("PRAGMA synchronous=NORMAL");
    // The table and the layout it follows are written together; older saves (layout 0, before
    // it was recorded) have the same table and only gain the number.
    if (missing || version != kSchemaVersion) {
        const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, "
                                "value INTEGER NOT NULL); PRAGMA user_version=" +
                                std::to_string(kSchemaVersion) + "; COMMIT";
        if (!store->exec(sql.c_str())) {
            std::string why = cause(db, path);
            if (!sqlite3_get_autocommit(db)) store->exec("ROLLBACK");
            return failed(where(path) + (missing ? " cannot be created: " : " cannot be written: ") + why);
        }
    }
    if (!memory) {
        // From here on every write first makes sure the file at the path is still this one.
        const FileId now = fileId(file);
        if (existed && !(now == opened))
            return failed(where(path) + " was replaced while it was being opened; try again");
        store->device_ = now.device;
        store->inode_ = now.inode;
        if (store->lockFd_ >= 0) writeLastGame(store->lockFd_, {now, fileId(file + "-wal")});
    }
    return store;
}

bool Store::load(std::string* error) {
    Statement s(db_, "SELECT key, value FROM store ORDER BY key");
    int rc = s.rc;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW) break;
        // The types first: reading a column as text converts it, and its type with it.
        const int keyType = sqlite3_column_type(s.stmt, 0);
        const int valueType = sqlite3_column_type(s.stmt, 1);
        std::string key = s.text(0);
        std::string bad;
        if (keyType != SQLITE_TEXT) {
            bad = std::string("a key that is not text (") +
                  (keyType == SQLITE_NULL ? "empty" : keyName(key)) + ")";
        } else if (valueType != SQLITE_INTEGER) {
            bad = "the value of " + keyName(key) + " is not a whole number ('" + printable(s.text(1)) + "')";
        } else {
            sqlite3_int64 v = sqlite3_column_int64(s.stmt, 1);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                bad = "the value of " + keyName(key) + " is " + std::to_string(v) +
                      ", outside the 32-bit range";
            else
                values_.emplace(std::move(key), static_cast<int>(v));
        }
        if (!bad.empty()) {
            if (error) *error = where(path_) + " holds " + bad + "; it was left untouched";
            return false;
        }
    }
    if (rc != SQLITE_DONE) {
        if (error) *error = where(path_) + " cannot be read: " + cause(db_, path_);
        return false;
    }
    return true;
}

int Store::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool Store::setInt(std::string_view key, int value) {
    return setInts({{key, value}});
}

bool Store::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    size_t earlier = clearPending_ ? 1 : 0;
    for (const auto& k : dirty_)
        if (std::none_of(values.begin(), values.end(), [&](const auto& v) { return v.first == k; }))
            ++earlier;
    std::string what;
    for (const auto& [key, value] : values) {
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), value);
        else
            it->second = value;
        markDirty(key);
        if (!what.empty()) what += ", ";
        what += keyName(key) + " = " + std::to_string(value);
        if (onWrite_) onWrite_(key, value, false);
    }
    const bool saved = flush(what, earlier);
    if (saved && onWrite_)
        for (const auto& [key, value] : values)
            onWrite_(key, value, true);
    return saved;
}

void Store::markDirty(std::string_view key) {
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.emplace_back(key);
}

bool Store::deleteAll() {
    std::vector<std::pair<std::string, int>> keep;
    for (const auto& [key, value] : values_)
        for (const std::string& prefix : kept_)
            if (key.compare(0, prefix.size(), prefix) == 0) {
                keep.emplace_back(key, value);
                break;
            }
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
    for (const auto& [key, value] : keep) {
        values_.emplace(key, value);
        markDirty(key);
    }
    return flush("the deletion of every key", 0);
}

bool Store::removeKeys(std::string prefix) {
    auto starts = [&](const std::string& key) { return key.compare(0, prefix.size(), prefix) == 0; };
    std::erase_if(values_, [&](const auto& kv) { return starts(kv.first); });
    std::erase_if(dirty_, starts);
    std::string what = "the deletion of the keys " + keyName(prefix) + "...";
    removals_.push_back(std::move(prefix));
    return flush(what, dirty_.size() + (clearPending_ ? 1 : 0));
}

std::vector<std::pair<std::string, int>> Store::all() const {
    return {values_.begin(), values_.end()};
}

void Store::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
}

bool Store::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Store::fail(const std::string& message) {
    lastError_ = message;
    if (onError_) onError_(message);
}

bool Store::flush(const std::string& what, size_t earlier) {
    auto describe = [&] {
        return earlier == 0 ? what
                            : what + " (and " + std::to_string(earlier) + " earlier unsaved change(s))";
    };
    if (readOnly_) {
        fail(where(path_) + " is read-only: could not save " + describe());
        return false;
    }
    if (!stillTheFileOpened()) {
        fail(where(path_) +
             " is no longer the file this game opened (another was put in its place, or "
             "it was removed); so as not to write over it the game saves nothing more, "
             "and could not save " +
             describe());
        return false;
    }
    // While another program keeps the file, each write tries once and leaves the value unsaved
    // rather than stall every frame; the first success carries everything over.
    sqlite3_busy_timeout(db_, lastWriteBusy_ ? 0 : busyTimeoutMs_);
    // Everything unsaved goes in one transaction, so the file never holds half of a retry.
    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && clearPending_) ok = exec("DELETE FROM store");
    for (auto p = removals_.begin(); ok && p != removals_.end(); ++p) {
        sqlite3_stmt* remove = nullptr;
        ok = sqlite3_prepare_v2(db_, "DELETE FROM store WHERE substr(key, 1, length(?1)) = ?1", -1, &remove,
                                nullptr) == SQLITE_OK;
        if (ok) sqlite3_bind_text(remove, 1, p->data(), static_cast<int>(p->size()), SQLITE_STATIC);
        ok = ok && sqlite3_step(remove) == SQLITE_DONE;
        sqlite3_finalize(remove);
    }
    if (ok && !dirty_.empty() && !upsert_)
        ok = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO store(key, value) VALUES(?1, ?2)", -1,
                                SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    for (auto k = dirty_.begin(); ok && k != dirty_.end(); ++k) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 2, values_.find(*k)->second);
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
    }
    if (upsert_) {
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        std::string why = cause(db_, path_);
        lastWriteBusy_ = (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY;
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        fail(where(path_) + ": could not save " + describe() + ": " + why);
        return false;
    }
    lastWriteBusy_ = false;
    dirty_.clear();
    clearPending_ = false;
    removals_.clear();
    if (onCommit_) onCommit_();
    return true;
}

bool Store::stillTheFileOpened() {
    if (file_.empty()) return true;
    if (!replaced_ && fileId(file_) == FileId{device_, inode_}) return true;
    if (!replaced_) {
        replaced_ = true;
        // What this game journalled goes back into the file it opened and the journal is emptied,
        // so a kill now leaves nothing to be applied to the file in its place; closing must then
        // neither fold a journal into a file nor remove one by its name.
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return false;
}

std::string defaultSavePath() {
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "rodaz" / "save.db").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "rodaz" / "save.db").string();
    return "./rodaz-save.db";
}

} // namespace eng
