#pragma once
// JSON files that remember the line of every value, so content errors can point into the file.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// A parsed JSON file and the line where each of its values starts.
struct JsonDocument {
    /// The parsed value.
    nlohmann::json root;
    /// The file name used in messages.
    std::string file;
    /// Line (from 1) of each value by its JSON pointer: "" is the root, "/objects/0/name" a key.
    std::map<std::string, int> lines;

    /// Line where the value at `at` starts; for a value that is absent, the line of its nearest
    /// present ancestor (the object a missing field belongs in); 1 for an empty document.
    int lineOf(const nlohmann::json::json_pointer& at) const;
};

/// Parses `text` into `out`, naming it `file`. Duplicate keys are an error. On failure returns false,
/// leaves `out` empty and sets `error` to "file:line:column: message" (columns count bytes from 1).
bool parseJson(std::string_view text, std::string file, JsonDocument& out, std::string* error);
/// Reads and parses the file at `path`; `path` is the file name in messages.
bool loadJsonFile(const std::string& path, JsonDocument& out, std::string* error);

/// "file:line: object 'Path', field 'Field': message". An empty object path or field is left out,
/// and a line of 0 or less (unknown) too.
std::string formatError(const std::string& file, int line, const std::string& objectPath,
                        const std::string& field, const std::string& message);

} // namespace eng
