#pragma once
// JSON files that remember the line of every value, so content errors can point into the file.
// Every loader reads its JSON through here: scenes, templates, the build order, animators,
// dialogues, settings, scenarios and replays.
#include <cstddef>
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
/// that it grows with the size of the file rather than with the square of its depth. A
/// container's children sit side by side, so finding an array's element costs one step.
class JsonLines {
  public:
    /// Records a value that holds no others: the root when it is the first, else a member under
    /// `key` of the container open now, or its next element when `key` is null.
    void value(const std::string* key, int line);
    /// Records a container as `value` does and opens it: what is recorded next goes in it.
    void open(const std::string* key, int line, bool array);
    /// Closes the container opened last.
    void close();

    /// The line of the value at `at`, or of its nearest recorded ancestor; 1 when empty.
    int lineOf(const nlohmann::json::json_pointer& at) const;
    /// The place `at` as a reader names it: "states[2].name" for "/states/2/name" (array
    /// elements in brackets, members after dots); "" for the root.
    std::string label(const nlohmann::json::json_pointer& at) const;
    bool empty() const { return nodes_.empty(); }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Node {
        int line;
        uint32_t keyStart = kNone, keySize = 0;  // kNone: an array element or the root
        uint32_t firstChild = 0, childCount = 0; // into children_
        bool array = false;
    };
    uint32_t add(const std::string* key, int line);
    /// Walks `at` down from the root as far as the tree goes; `label` (if given) names the way.
    uint32_t walk(const nlohmann::json::json_pointer& at, std::string* label) const;

    std::vector<Node> nodes_;
    std::vector<uint32_t> children_; // each container's children together, in file order
    std::string keys_;
    std::vector<std::vector<uint32_t>> open_; // the children of each open container so far
    std::vector<uint32_t> openNodes_;
};

/// Where a parsed JSON file came from: its name in messages and the line of each of its values.
struct JsonSource {
    /// The file name used in messages.
    std::string file;
    /// Line (from 1) of each value by its JSON pointer: "" is the root, "/objects/0/name" a key.
    JsonLines lines;

    /// Line where the value at `at` starts; for a value that is absent, the line of its nearest
    /// present ancestor (the object a missing field belongs in); 1 for an empty document.
    int lineOf(const nlohmann::json::json_pointer& at) const { return lines.lineOf(at); }
};

/// A parsed JSON file and the line where each of its values starts.
template <class J> struct BasicJsonDocument : JsonSource {
    /// The parsed value.
    J root;
};
using JsonDocument = BasicJsonDocument<nlohmann::json>;
/// Keeps the members of each object in file order (where the order means something).
using OrderedJsonDocument = BasicJsonDocument<nlohmann::ordered_json>;

/// Parses `text` into `out`, naming it `file`. Duplicate keys and nesting deeper than kMaxJsonDepth
/// are errors. On failure returns false, leaves `out` empty and sets `error` to
/// "file:line:column: message" (columns count bytes from 1).
bool parseJson(std::string_view text, std::string file, JsonDocument& out, std::string* error);
bool parseJson(std::string_view text, std::string file, OrderedJsonDocument& out, std::string* error);
/// Reads (readDataFile, DataFile.h) and parses the file at `path`; `path` is the file name in
/// messages.
bool loadJsonFile(const std::string& path, JsonDocument& out, std::string* error);

/// "file:line: where: message", with every control byte escaped: `where` is left out when
/// empty, and so is a line of 0 or less (unknown).
std::string formatAt(std::string_view file, int line, std::string_view where, std::string_view message);
/// "file:line: object 'Path', field 'Field': message". An empty object path or field is left out,
/// and a line of 0 or less (unknown) too.
std::string formatError(const std::string& file, int line, const std::string& objectPath,
                        const std::string& field, const std::string& message);

} // namespace eng
