#pragma once
// JSON files that remember the line of every value, so content errors can point into the file.
// Every loader reads its JSON through here: scenes, templates, the build order, animators,
// dialogues, settings, scenarios and replays.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

/// Deeper nesting than this is refused: no content file comes near it, and it bounds the work
/// (and the recursion of whatever walks the value) that a hostile file can ask for.
inline constexpr int kMaxJsonDepth = 64;

/// The longest run a scripted file (a scenario or a replay) may ask for, in game seconds.
inline constexpr double kMaxScriptedSeconds = 4 * 3600;

/// The line of each value, kept as a tree of a few words per value (and the keys' text once), so
/// that it grows with the size of the file rather than with the square of its depth.
class JsonLines {
  public:
    static constexpr uint32_t kRoot = 0;
    /// Records a value under `parent` (ignored for the first, the root): a member under `key`, or
    /// an array's next element when `key` is null. Returns its node.
    uint32_t add(uint32_t parent, const std::string* key, int line);
    /// The line of the value at `at`, or of its nearest recorded ancestor; 1 when empty. It walks
    /// the siblings before the value, which is fine for messages.
    int lineOf(const nlohmann::json::json_pointer& at) const;
    bool empty() const { return nodes_.empty(); }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Node {
        int line;
        uint32_t firstChild = kNone, lastChild = kNone, nextSibling = kNone;
        uint32_t keyStart = kNone, keySize = 0; // kNone: an array element
    };
    std::vector<Node> nodes_;
    std::string keys_;
};

/// A parsed JSON file and the line where each of its values starts.
template <class J> struct BasicJsonDocument {
    /// The parsed value.
    J root;
    /// The file name used in messages.
    std::string file;
    /// Line (from 1) of each value by its JSON pointer: "" is the root, "/objects/0/name" a key.
    JsonLines lines;

    /// Line where the value at `at` starts; for a value that is absent, the line of its nearest
    /// present ancestor (the object a missing field belongs in); 1 for an empty document.
    int lineOf(const nlohmann::json::json_pointer& at) const { return lines.lineOf(at); }
};
using JsonDocument = BasicJsonDocument<nlohmann::json>;
/// Keeps the members of each object in file order (where the order means something).
using OrderedJsonDocument = BasicJsonDocument<nlohmann::ordered_json>;

/// Parses `text` into `out`, naming it `file`. Duplicate keys and nesting deeper than kMaxJsonDepth
/// are errors. On failure returns false, leaves `out` empty and sets `error` to
/// "file:line:column: message" (columns count bytes from 1).
bool parseJson(std::string_view text, std::string file, JsonDocument& out, std::string* error);
bool parseJson(std::string_view text, std::string file, OrderedJsonDocument& out, std::string* error);
/// Reads and parses the file at `path`; `path` is the file name in messages.
bool loadJsonFile(const std::string& path, JsonDocument& out, std::string* error);

/// "file:line: object 'Path', field 'Field': message". An empty object path or field is left out,
/// and a line of 0 or less (unknown) too.
std::string formatError(const std::string& file, int line, const std::string& objectPath,
                        const std::string& field, const std::string& message);

} // namespace eng
