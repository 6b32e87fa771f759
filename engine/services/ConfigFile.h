#pragma once
// A small file of named whole numbers and texts kept apart from the save (the player's settings): a JSON
// object read once, and rewritten whole on each change through a new file beside it that is
// synced and then renamed over it, so a crash leaves the old file or the new one, never half.
// Members it does not know are kept as they were.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class ConfigFile {
  public:
    /// Reads `path` ("" keeps everything in memory). A missing file reads as empty. A damaged one
    /// (unreadable, not JSON, not an object, too large) reads as empty with a message naming the
    /// file and the place in problems(); it is moved aside to "<path>.damaged" by the first write
    /// instead of being overwritten.
    explicit ConfigFile(std::string path);

    const std::string& path() const { return path_; }
    /// True when a file was there and read whole.
    bool existed() const { return existed_; }
    /// The value under `key` when it is a whole number in the 32-bit range; otherwise none, and
    /// for a value of another kind `problem` (when given) names the file, the line and the key.
    std::optional<int> get(std::string_view key, std::string* problem = nullptr) const;
    /// The text under `key`; none for another kind, with `problem` as get() gives it.
    std::optional<std::string> getText(std::string_view key, std::string* problem = nullptr) const;
    /// A whole number or a text.
    using Value = std::variant<int, std::string>;
    /// Sets each key and writes the whole file at once. On failure the values are kept in memory,
    /// false is returned and `error` names the file and the cause.
    bool set(std::initializer_list<std::pair<std::string_view, Value>> values, std::string* error);
    bool set(const std::vector<std::pair<std::string, Value>>& values, std::string* error);
    /// The members' names in file order.
    std::vector<std::string> names() const;
    /// A message about `key` with its place, as a damaged value's is told: "file:line: key: what".
    std::string placed(std::string_view key, const std::string& what) const;
    /// What was wrong with the file as it was read, one message each.
    const std::vector<std::string>& problems() const { return problems_; }

    /// The largest file read: a settings file is a few lines.
    static constexpr size_t kMaxBytes = 64 * 1024;

  private:
    bool read();
    bool write(std::string* error);

    std::string path_;
    /// Each member in file order with its value as JSON text and its line (0: set since).
    struct Member {
        std::string key, value;
        int line = 0;
    };
    std::vector<Member> members_;
    bool existed_ = false;
    bool damaged_ = false;
    std::vector<std::string> problems_;
};

/// The game's folders under the user's: $XDG_CONFIG_HOME/rodaz (else ~/.config/rodaz) for
/// settings, $XDG_STATE_HOME/rodaz (else ~/.local/state/rodaz) for logs; "." without a home.
/// A relative XDG path is invalid by its own rules and ignored.
std::string userConfigDir();
std::string userStateDir();

} // namespace eng
