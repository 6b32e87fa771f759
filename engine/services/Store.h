#pragma once
// The persistent store: 32-bit integers by string key in one SQLite file.
//
// File format: one table `store(key TEXT PRIMARY KEY, value INTEGER NOT NULL)` and nothing else,
// WAL journal, synchronous NORMAL, the layout version in the header's user_version. Every write
// is committed before the call returns, so a value survives the process being killed right after.
// Reads come from an in-memory copy that is loaded on open, so one process at a time may write a
// save: the writer holds an exclusive lock on "<save>.lock" beside it for its whole life (the
// system drops it when the process dies, however it dies).
//
// The lock and the journal belong to the file, not to the name it was opened by: symbolic links
// are followed to the file itself, a file with a second name (a hard link) is not played, and
// before each write the store makes sure the file at the path is still the one it opened.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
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

    /// How a store is opened.
    enum class Access {
        Write, ///< the game's own: creates the file, takes the save's lock
        Read,  ///< looking only: never creates, locks or changes a file; may read while a game plays
    };

    /// Opens or creates the store at `path` (":memory:" for a store that lives in this process only),
    /// creating missing parent folders; the path is always a plain file path. Returns null with a
    /// message naming the file in `error` when the file is not a store (not SQLite, wrong table, a
    /// key that is not text, a value that is not a 32-bit integer, a layout newer than
    /// kSchemaVersion) or another process already has it open for writing; such a file is left
    /// exactly as it was. So is a file with more than one name (hard links), and one beside which
    /// lies a journal that a game killed while playing wrote for another file under this name
    /// (reading only, the file is read as it stands). A write-protected file or folder opens for
    /// reading only.
    static std::unique_ptr<Store> open(const std::string& path, std::string* error,
                                       Access access = Access::Write);

    /// The stored value of a wider result: values wrap as 32-bit integers do and are never clamped.
    static constexpr int wrap(int64_t value) {
        return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    }

    /// Makes one last attempt to save unsaved values, then closes the file.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The value under `key`, or 0 when it was never written or was deleted.
    int getInt(std::string_view key) const;
    /// Sets `key` to `value` and commits it, together with any value an earlier failed write left
    /// unsaved. On failure the value is still kept in memory and the error handler is told. Once
    /// the file at the path is not the one opened (another put in its place, or none), nothing
    /// more is written to it.
    bool setInt(std::string_view key, int value);
    /// Sets each key to its value in the order given and commits them all in one transaction, so
    /// the file holds either every one of them or none. Otherwise as setInt.
    bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);
    /// Deletes every key in one transaction. On failure memory is cleared all the same and the
    /// deletion is retried by the next write. Keys kept through it (below) are written back in
    /// the same transaction.
    bool deleteAll();
    /// Keys that begin with `prefix` outlive deleteAll: the player's own settings kept beside the
    /// game's keys are not progress.
    void keepThroughDeleteAll(std::string prefix) { kept_.push_back(std::move(prefix)); }
    /// Deletes the keys that begin with `prefix` (an older layout's keys that moved elsewhere) in
    /// one transaction; otherwise as setInt: on failure they are gone from memory all the same
    /// and the next write deletes them.
    bool removeKeys(std::string prefix);
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> all() const;

    /// The path the store was opened with.
    const std::string& path() const { return path_; }
    /// True when the file was opened for reading only; every write will fail.
    bool readOnly() const { return readOnly_; }
    /// True while some value in memory is not yet saved because a write failed.
    bool hasUnsavedChanges() const { return clearPending_ || !dirty_.empty() || !removals_.empty(); }
    /// The last error message, empty when nothing failed yet.
    const std::string& lastError() const { return lastError_; }

    /// Replaces the error handler (by default messages go to stderr). It is called from inside
    /// setInt/deleteAll and must not destroy the store.
    void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    /// Told of each write as it starts (`saved` false) and once it has returned saved (`saved` true).
    using WriteObserver = std::function<void(std::string_view key, int value, bool saved)>;
    void setWriteObserver(WriteObserver observer) { onWrite_ = std::move(observer); }
    /// Called after each commit that reached the file. Where the file does not last by itself (the
    /// browser's memory file system) this copies it to storage that does. It must not write here.
    void setCommitHook(std::function<void()> hook) { onCommit_ = std::move(hook); }
    /// How long a write waits for another program that holds the file before it fails. Once a
    /// write has failed so, the writes after it do not wait until one succeeds again.
    void setBusyTimeout(int milliseconds);

  private:
    Store(std::string path, sqlite3* db, bool readOnly, int lockFd);
    bool load(std::string* error);
    /// False once the file at the path is not the one this store opened.
    bool stillTheFileOpened();
    bool flush(const std::string& what, size_t earlier);
    bool exec(const char* sql);
    void fail(const std::string& message);
    void markDirty(std::string_view key);

    std::string path_;
    std::string file_;                // the file itself, its links followed; empty in memory
    uint64_t device_ = 0, inode_ = 0; // of the file opened
    bool replaced_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool readOnly_ = false;
    int lockFd_ = -1;
    int busyTimeoutMs_ = 0;
    bool lastWriteBusy_ = false;
    std::map<std::string, int, std::less<>> values_;
    std::vector<std::string> dirty_; // in the order first written, so a commit keeps the rules' order
    bool clearPending_ = false;
    std::vector<std::string> kept_;
    std::vector<std::string> removals_; // prefixes whose keys are to go from the file
    std::string lastError_;
    ErrorHandler onError_;
    WriteObserver onWrite_;
    std::function<void()> onCommit_;
};

/// Where the game keeps its save: $XDG_DATA_HOME/rodaz/save.db, else $HOME/.local/share/rodaz/save.db,
/// else ./rodaz-save.db.
std::string defaultSavePath();

} // namespace eng
