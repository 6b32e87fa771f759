/*
 * Parses JSON text into a document that also knows the line on which each value was read. The
 * library's parser pulls characters through a counting iterator and sends events to a builder,
 * which grows the value tree and looks up the current line in the shared counter. Lines are stored
 * under JSON Pointer strings, so lineOf can find them later without the text. Duplicate keys and
 * syntax errors end the parse with a file:line:column message.
 */
#include "engine/content/Json.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace eng {

using nlohmann::json;

namespace {

/// Counts what the parser has read so far.
struct ReadPosition {
    // Counts characters taken by the parser, so the last one read is at offset consumed - 1.
    size_t consumed = 0;
    int newlines = 0;
    // Example: in "[\n5\n]" the 5 is reported after the second newline has been read, so newlines
    // is 2 and tokenLine gives 1 + 2 - 1 = 2, the line the 5 is on.
    bool lastWasNewline = false;

    /// Line of the token the parser has just read. A number is only known to end when the
    /// character after it has been read, so the last character read never counts: every other
    /// token ends on its own last character, and no token spans a line break.
    int tokenLine() const { return 1 + newlines - (lastWasNewline ? 1 : 0); }
};

/// Walks the text and tells ReadPosition about each character the parser takes.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, ReadPosition* position) : at_(at), position_(position) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        // Look at the character before stepping past it; after the step at_ may be the end of the
        // text.
        position_->lastWasNewline = *at_ == '\n';
        if (position_->lastWasNewline) ++position_->newlines;
        ++position_->consumed;
        ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    // Shared by copies of the iterator, since the parser takes iterators by value and the builder
    // must see the same count.
    ReadPosition* position_;
};

// Escapes a key as JSON Pointer requires, so that stored paths match what json_pointer::to_string
// gives in lineOf. The key "Body/SphereCollider.radius" becomes "Body~1SphereCollider.radius";
// unescaped, its slash would read as another level.
std::string escapeToken(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Turns a zero-based byte offset into "file:line:column", both counted from 1. For "ab\ncd" and
// offset 4, the line starts at 3, giving 2:2. Columns count bytes, and an offset past the end is
// taken as the end.
std::string at(std::string_view text, size_t offset, const std::string& file) {
    if (offset > text.size()) offset = text.size();
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

/// Builds the value and records the line of each part of it.
class LineRecordingBuilder : public nlohmann::json_sax<json> {
  public:
    // Keeps references and a view, so text, file name, position and document must outlive the
    // builder.
    LineRecordingBuilder(std::string_view text, const std::string& file, const ReadPosition& position,
                         JsonDocument& doc)
        : text_(text), file_(file), position_(position), doc_(doc) {}

    const std::string& error() const { return error_; }

    bool null() override { return add(json(nullptr)) != nullptr; }
    bool boolean(bool v) override { return add(json(v)) != nullptr; }
    bool number_integer(number_integer_t v) override { return add(json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return add(json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return add(json(v)) != nullptr; }
    bool string(string_t& v) override { return add(json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) override { return add(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        // Checked here because assigning through operator[] in add would silently replace the
        // earlier value.
        if (stack_.back().value->contains(k)) {
            // The key's closing quote is the last character read; point at its opening quote.
            size_t quote = position_.consumed - 1;
            while (quote > 0) {
                --quote;
                if (text_[quote] == '"' && !escaped(quote)) break;
            }
            error_ = at(text_, quote, file_) + ": duplicate key '" + k + "'";
            return false;
        }
        // One key is enough: add uses it for the value that follows before a nested object can
        // deliver its own keys.
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) override {
        // position counts characters read, the one that failed included.
        std::string message = ex.what();
        // The library's text carries its own line and column; cutting after "column N: " leaves
        // the bare reason, since at() supplies the place. Without that part, only the bracketed
        // exception id is cut.
        size_t column = message.find("column ");
        size_t colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
        if (colon != std::string::npos) {
            message = message.substr(colon + 2);
        } else if (size_t bracket = message.find("] "); bracket != std::string::npos) {
            message = message.substr(bracket + 2);
        }
        error_ = at(text_, position == 0 ? 0 : position - 1, file_) + ": " + message;
        return false;
    }

  private:
    struct Open {
        json* value;
        std::string pointer;
        size_t nextIndex = 0;
    };

    // A quote is escaped when an odd number of backslashes stands before it: one backslash escapes
    // the quote, two are an escaped backslash followed by a real quote.
    bool escaped(size_t quote) const {
        size_t backslashes = 0;
        while (quote > backslashes && text_[quote - backslashes - 1] == '\\')
            ++backslashes;
        return backslashes % 2 == 1;
    }

    /// Places `v` in the open container (or as the root) and records its line.
    json* add(json v, std::string* pointerOut = nullptr) {
        json* slot;
        std::string pointer;
        if (stack_.empty()) {
            // The root keeps the empty pointer, which is where the walk in lineOf ends.
            doc_.root = std::move(v);
            slot = &doc_.root;
        } else {
            Open& parent = stack_.back();
            if (parent.value->is_array()) {
                // The third element of "/objects" is recorded as "/objects/2".
                pointer = parent.pointer + "/" + std::to_string(parent.nextIndex++);
                parent.value->push_back(std::move(v));
                slot = &parent.value->back();
            } else {
                pointer = parent.pointer + "/" + escapeToken(key_);
                slot = &((*parent.value)[key_] = std::move(v));
            }
        }
        doc_.lines[pointer] = position_.tokenLine();
        if (pointerOut) *pointerOut = std::move(pointer);
        return slot;
    }

    bool open(json empty) {
        std::string pointer;
        // Elements are added only to the innermost container, so pointers to the open ones stay valid.
        json* slot = add(std::move(empty), &pointer);
        stack_.push_back({slot, std::move(pointer)});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    const ReadPosition& position_;
    JsonDocument& doc_;
    std::vector<Open> stack_;
    std::string key_;
    std::string error_;
};

} // namespace

int JsonDocument::lineOf(const json::json_pointer& at) const {
    json::json_pointer p = at;
    for (;;) {
        auto it = lines.find(p.to_string());
        if (it != lines.end()) return it->second;
        if (p.empty()) return 1;
        p = p.parent_pointer();
    }
}

bool parseJson(std::string_view text, std::string file, JsonDocument& out, std::string* error) {
    // Built apart from `out`, so a failed parse never leaves a half-filled tree there; the caller
    // gets an empty document that still names its file.
    JsonDocument doc;
    doc.file = std::move(file);
    std::string problem;
    try {
        ReadPosition position;
        // The builder refers to doc.file, so the name must be moved into doc before this point.
        LineRecordingBuilder builder(text, doc.file, position, doc);
        const char* begin = text.data();
        bool ok = json::sax_parse(CountingIterator(begin, &position),
                                  CountingIterator(begin + text.size(), &position), &builder);
        if (!ok) problem = builder.error().empty() ? doc.file + ": cannot be parsed" : builder.error();
    } catch (const std::exception& e) {
        problem = doc.file + ": " + e.what();
    }
    if (!problem.empty()) {
        if (error) *error = problem;
        out = JsonDocument();
        out.file = std::move(doc.file);
        return false;
    }
    out = std::move(doc);
    return true;
}

bool loadJsonFile(const std::string& path, JsonDocument& out, std::string* error) {
    std::error_code ec;
    // Tested first because some platforms let a folder be opened as a stream. The error-code
    // overload does not throw; if the test itself fails, opening the file decides.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": is a folder, not a file";
        out = JsonDocument();
        out.file = path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file marks only `text` as failed, not `in`, so it goes on to parseJson and is
    // reported there as a syntax error.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        if (error) *error = path + ": cannot read the file (" + std::strerror(errno) + ")";
        out = JsonDocument();
        out.file = path;
        return false;
    }
    return parseJson(text.str(), path, out, error);
}

// Parts that are empty, or a line of 0 or less, are left out. With all given: "a.json:12: object
// 'Rodaz', field 'scale': message"; with only a file: "a.json: message".
std::string formatError(const std::string& file, int line, const std::string& objectPath,
                        const std::string& field, const std::string& message) {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!objectPath.empty()) out += "object '" + objectPath + "'";
    if (!field.empty()) out += (objectPath.empty() ? "field '" : ", field '") + field + "'";
    if (!objectPath.empty() || !field.empty()) out += ": ";
    return out + message;
}

} // namespace eng
