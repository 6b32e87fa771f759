#include "engine/services/Store.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Long enough for `rodaz save show` to finish a read; short enough not to freeze the game.
constexpr int kDefaultBusyTimeoutMs = 1000;

std::string where(const std::string& path) {
    return "save file '" + path + "'";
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

/// Checks that the file is SQLite and holds our table (or nothing at all yet).
/// Returns an SQLite code; `problem` explains a wrong shape, `missing` is set for an empty database.
int inspect(sqlite3* db, std::string& problem, bool& missing) {
    missing = false;
    bool haveStore = false, otherTables = false;
    std::string storeType;
    {
        Statement s(db, "SELECT type, name FROM sqlite_schema ORDER BY name");
        if (s.rc != SQLITE_OK) return s.rc;
        int rc;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            std::string type = s.text(0), name = s.text(1);
            if (sameName(name, "store")) {
                haveStore = true;
                storeType = type;
            } else if (type == "table" && name.rfind("sqlite_", 0) != 0) {
                otherTables = true;
            }
        }
        if (rc != SQLITE_DONE) return rc;
    }
    if (!haveStore) {
        if (otherTables) problem = "it is some other database (no 'store' table)";
        missing = !otherTables;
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
    if (columns != 2 || !keyOk || !valueOk)
        problem = "table 'store' is not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
    return SQLITE_OK;
}

} // namespace

Store::Store(std::string path, sqlite3* db, bool readOnly)
    : path_(std::move(path)), db_(db), readOnly_(readOnly) {
    onError_ = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
}

Store::~Store() {
    if (hasUnsavedChanges() && !readOnly_) {
        // Already reported when the write failed; nobody is left to tell now.
        onError_ = nullptr;
        flush("unsaved values", 0);
    }
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<Store> Store::open(const std::string& path, std::string* error) {
    auto failed = [&](const std::string& message) {
        if (error) *error = message;
        return std::unique_ptr<Store>();
    };
    if (path.empty()) return failed("save file: no path given");
    const bool memory = path == ":memory:";
    bool readOnly = false;
    if (!memory) {
        std::error_code ec;
        fs::path file(path);
        fs::path folder = file.parent_path();
        auto st = fs::status(file, ec);
        if (fs::is_directory(st)) return failed(where(path) + " is a folder");
        if (fs::exists(st)) {
            // The journal lives beside the file, so a protected folder makes the save read-only too.
            readOnly = writeProtected(file) || writeProtected(folder.empty() ? fs::path(".") : folder);
        } else if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec)
                return failed(where(path) + ": cannot create folder '" + folder.string() +
                              "': " + ec.message());
        }
    }

    auto connect = [&](const std::string& name, int flags, sqlite3** db) {
        int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
        if (*db) {
            sqlite3_extended_result_codes(*db, 1);
            sqlite3_busy_timeout(*db, kDefaultBusyTimeoutMs);
        }
        return rc;
    };
    sqlite3* db = nullptr;
    int rc = connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return failed(where(path) + " cannot be opened: " + why);
    }
    // SQLite itself falls back to reading when the system refuses writes.
    if (sqlite3_db_readonly(db, "main") == 1) readOnly = true;

    std::string problem;
    bool missing = false;
    rc = inspect(db, problem, missing);
    std::error_code ec;
    if (rc != SQLITE_OK && readOnly && !memory && !fs::exists(path + "-wal", ec)) {
        // A WAL file in a folder we may not write: nothing can change it, so read it as it stands.
        sqlite3_close_v2(db);
        db = nullptr;
        if (connect(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &db) == SQLITE_OK)
            rc = inspect(db, problem, missing);
    }
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
            return failed(where(path) + " is damaged or not a save file (" + why +
                          "); it was left untouched");
        return failed(where(path) + " cannot be read: " + why);
    }
    if (!problem.empty()) {
        sqlite3_close_v2(db);
        return failed(where(path) + " is not a save file: " + problem + "; it was left untouched");
    }

    std::unique_ptr<Store> store(new Store(path, db, readOnly));
    // Values first: a file we refuse must not even have its journal mode changed.
    if (!missing && !store->load(error)) return nullptr;
    // A commit is on disk before the call returns, whatever the journal; WAL with NORMAL
    // makes each one cheap. Should WAL be refused, the default journal is just as safe.
    if (!readOnly && !memory) store->exec("PRAGMA journal_mode=WAL");
    store->exec("PRAGMA synchronous=NORMAL");
    if (missing && !readOnly &&
        !store->exec("CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
        return failed(where(path) + " cannot be created: " + sqlite3_errmsg(db));
    return store;
}

bool Store::load(std::string* error) {
    Statement s(db_, "SELECT key, value FROM store ORDER BY key");
    int rc = s.rc;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW) break;
        std::string key = s.text(0);
        std::string bad;
        if (sqlite3_column_type(s.stmt, 0) != SQLITE_TEXT) {
            bad = "a key that is not text ('" + key + "')";
        } else if (sqlite3_column_type(s.stmt, 1) != SQLITE_INTEGER) {
            bad = "the value of '" + key + "' is not a whole number ('" + s.text(1) + "')";
        } else {
            sqlite3_int64 v = sqlite3_column_int64(s.stmt, 1);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                bad = "the value of '" + key + "' is " + std::to_string(v) + ", outside the 32-bit range";
            else
                values_.emplace(std::move(key), static_cast<int>(v));
        }
        if (!bad.empty()) {
            if (error) *error = where(path_) + " holds " + bad + "; it was left untouched";
            return false;
        }
    }
    if (rc != SQLITE_DONE) {
        if (error) *error = where(path_) + " cannot be read: " + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

int Store::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool Store::setInt(std::string_view key, int value) {
    const size_t earlier = dirty_.size() - dirty_.count(key) + (clearPending_ ? 1 : 0);
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), value).first;
    else
        it->second = value;
    dirty_.emplace(key);
    if (onWrite_) onWrite_(key, value, false);
    const bool saved = flush("'" + std::string(key) + "' = " + std::to_string(value), earlier);
    if (saved && onWrite_) onWrite_(key, value, true);
    return saved;
}

bool Store::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
    return flush("the deletion of every key", 0);
}

std::vector<std::pair<std::string, int>> Store::all() const {
    return {values_.begin(), values_.end()};
}

void Store::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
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
    // Everything unsaved goes in one transaction, so the file never holds half of a retry.
    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && clearPending_) ok = exec("DELETE FROM store");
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
        std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        fail(where(path_) + ": could not save " + describe() + ": " + why);
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    return true;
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
