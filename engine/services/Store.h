#pragma once
// The persistent store: 32-bit integers by string key in one SQLite file.
//
// File format: one table `store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)`, WAL journal,
// synchronous NORMAL. Every write is committed before the call returns, so a value survives the
// process being killed right after. Reads come from an in-memory copy that is loaded on open.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Store {
  public:
    /// The layout version a save is written with; a save from a newer version is refused.
    static constexpr int kSchemaVersion = 1;

    /// Receives one message naming the file for each failed operation.
    using ErrorHandler = std::function<void(const std::string&)>;

    /// Opens or creates the store at `path` (":memory:" for a store that lives in this process only),
    /// creating missing parent folders. Returns null with a message naming the file in `error` when the
    /// file is not a store (not SQLite, wrong table, a value that is not a 32-bit integer); such a file
    /// is left exactly as it was. A write-protected file or folder opens for reading only.
    static std::unique_ptr<Store> open(const std::string& path, std::string* error);

    /// Makes one last attempt to save unsaved values, then closes the file.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value under `key`, or 0 when it was never written or was deleted.
    int getInt(std::string_view key) const;
    /// Sets `key` to `value` and commits it, together with any value an earlier failed write left
    /// unsaved. On failure the value is still kept in memory and the error handler is told.
    bool setInt(std::string_view key, int value);
    /// Deletes every key in one transaction. On failure memory is cleared all the same and the
    /// deletion is retried by the next write.
    bool deleteAll();
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> all() const;

    /// The path the store was opened with.
    const std::string& path() const { return path_; }
    /// True when the file was opened for reading only; every write will fail.
    bool readOnly() const { return readOnly_; }
    /// True while some value in memory is not yet saved because a write failed.
    bool hasUnsavedChanges() const { return clearPending_ || !dirty_.empty(); }
    /// The last error message, empty when nothing failed yet.
    const std::string& lastError() const { return lastError_; }

    /// Replaces the error handler (by default messages go to stderr). It is called from inside
    /// setInt/deleteAll and must not destroy the store.
    void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    /// Told of each write as it starts (`saved` false) and once it has returned saved (`saved` true).
    using WriteObserver = std::function<void(std::string_view key, int value, bool saved)>;
    void setWriteObserver(WriteObserver observer) { onWrite_ = std::move(observer); }
    /// How long a write waits for another process that holds the file before it fails.
    void setBusyTimeout(int milliseconds);

  private:
    Store(std::string path, sqlite3* db, bool readOnly);
    bool load(std::string* error);
    bool flush(const std::string& what, size_t earlier);
    bool exec(const char* sql);
    void fail(const std::string& message);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool readOnly_ = false;
    std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearPending_ = false;
    std::string lastError_;
    ErrorHandler onError_;
    WriteObserver onWrite_;
};

/// Where the game keeps its save: $XDG_DATA_HOME/rodaz/save.db, else $HOME/.local/share/rodaz/save.db,
/// else ./rodaz-save.db.
std::string defaultSavePath();

} // namespace eng
