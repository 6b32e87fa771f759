#include "engine/content/Json.h"

#include "engine/content/DataFile.h"
#include "engine/core/Printable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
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
    return printable(file) + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

/// Builds the value and records the line of each part of it (a member's is the line of its key).
template <class J> class LineRecordingBuilder : public nlohmann::json_sax<J> {
  public:
    using json = J;
    using Sax = nlohmann::json_sax<J>;
    using typename Sax::binary_t;
    using typename Sax::number_float_t;
    using typename Sax::number_integer_t;
    using typename Sax::number_unsigned_t;
    using typename Sax::string_t;

    LineRecordingBuilder(std::string_view text, const std::string& file, const ReadPosition& position,
                         BasicJsonDocument<J>& doc)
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
        if (stack_.back()->contains(k)) {
            // The key's closing quote is the last character read; point at its opening quote.
            size_t quote = position_.consumed - 1;
            while (quote > 0) {
                --quote;
                if (text_[quote] == '"' && !escaped(quote)) break;
            }
            error_ = at(text_, quote, file_) + ": duplicate key " + eng::quote(k);
            return false;
        }
        key_ = std::move(k);
        keyLine_ = position_.tokenLine();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) override {
        // position counts characters read, the one that failed included.
        std::string message = ex.what();
        size_t column = message.find("column ");
        size_t colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
        if (colon != std::string::npos) {
            message = message.substr(colon + 2);
        } else if (size_t bracket = message.find("] "); bracket != std::string::npos) {
            message = message.substr(bracket + 2);
        }
        error_ = at(text_, position == 0 ? 0 : position - 1, file_) + ": " + printable(message);
        return false;
    }

  private:
    // A quote is escaped when an odd number of backslashes stands before it: one backslash escapes
    // the quote, two are an escaped backslash followed by a real quote.
    bool escaped(size_t quote) const {
        size_t backslashes = 0;
        while (quote > backslashes && text_[quote - backslashes - 1] == '\\')
            ++backslashes;
        return backslashes % 2 == 1;
    }

    /// Places `v` in the open container (or as the root); `line` is where it starts.
    json* place(json v, const std::string*& key, int& line) {
        key = nullptr;
        line = position_.tokenLine();
        if (stack_.empty()) {
            doc_.root = std::move(v);
            return &doc_.root;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        key = &key_;
        line = keyLine_;
        return &(parent[key_] = std::move(v));
    }

    json* add(json v) {
        const std::string* key;
        int line;
        json* slot = place(std::move(v), key, line);
        doc_.lines.value(key, line);
        return slot;
    }

    bool open(json empty) {
        if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            error_ = at(text_, position_.consumed == 0 ? 0 : position_.consumed - 1, file_) +
                     ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        const bool array = empty.is_array();
        const std::string* key;
        int line;
        // Elements are added only to the innermost container, so pointers to the open ones stay valid.
        json* slot = place(std::move(empty), key, line);
        doc_.lines.open(key, line, array);
        stack_.push_back(slot);
        return true;
    }

    bool close() {
        stack_.pop_back();
        doc_.lines.close();
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    const ReadPosition& position_;
    BasicJsonDocument<J>& doc_;
    std::vector<json*> stack_;
    std::string key_;
    int keyLine_ = 1;
    std::string error_;
};

} // namespace

uint32_t JsonLines::add(const std::string* key, int line) {
    const auto id = static_cast<uint32_t>(nodes_.size());
    Node node;
    node.line = line;
    if (key) {
        node.keyStart = static_cast<uint32_t>(keys_.size());
        node.keySize = static_cast<uint32_t>(key->size());
        keys_ += *key;
    }
    nodes_.push_back(node);
    if (!open_.empty()) open_[openNodes_.size() - 1].push_back(id);
    return id;
}

void JsonLines::value(const std::string* key, int line) {
    add(key, line);
}

void JsonLines::open(const std::string* key, int line, bool array) {
    const uint32_t id = add(key, line);
    nodes_[id].array = array;
    openNodes_.push_back(id);
    // One list per depth, reused by every container at that depth.
    if (open_.size() < openNodes_.size()) open_.emplace_back();
    open_[openNodes_.size() - 1].clear();
}

void JsonLines::close() {
    std::vector<uint32_t>& mine = open_[openNodes_.size() - 1];
    Node& node = nodes_[openNodes_.back()];
    node.firstChild = static_cast<uint32_t>(children_.size());
    node.childCount = static_cast<uint32_t>(mine.size());
    children_.insert(children_.end(), mine.begin(), mine.end());
    mine.clear();
    openNodes_.pop_back();
    if (openNodes_.empty()) {
        open_.clear();
        open_.shrink_to_fit();
    }
}

uint32_t JsonLines::walk(const json::json_pointer& at, std::string* label) const {
    // The pointer's tokens ("/a~1b/0": "a/b", then "0") from the root down.
    const std::string text = at.to_string();
    uint32_t node = 0;
    bool inTree = !nodes_.empty();
    size_t i = 0;
    std::string token;
    while (i < text.size()) {
        token.clear();
        for (++i; i < text.size() && text[i] != '/'; ++i) {
            if (text[i] == '~' && i + 1 < text.size()) {
                token += text[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += text[i];
            }
        }
        const Node* n = inTree ? &nodes_[node] : nullptr;
        if (n && n->array) {
            char* end = nullptr;
            unsigned long index = std::strtoul(token.c_str(), &end, 10);
            const bool number = !token.empty() && *end == 0;
            if (label) *label += number ? "[" + token + "]" : (label->empty() ? "" : ".") + token;
            if (number && index < n->childCount)
                node = children_[n->firstChild + index];
            else
                inTree = false;
            continue;
        }
        if (label) *label += (label->empty() ? "" : ".") + token;
        if (!n) continue;
        inTree = false;
        for (uint32_t c = 0; c < n->childCount; ++c) {
            const Node& child = nodes_[children_[n->firstChild + c]];
            if (child.keyStart != kNone &&
                std::string_view(keys_).substr(child.keyStart, child.keySize) == token) {
                node = children_[n->firstChild + c];
                inTree = true;
                break;
            }
        }
    }
    return node;
}

int JsonLines::lineOf(const json::json_pointer& at) const {
    if (nodes_.empty()) return 1;
    return nodes_[walk(at, nullptr)].line;
}

std::string JsonLines::label(const json::json_pointer& at) const {
    std::string out;
    walk(at, &out);
    return out;
}

namespace {

template <class J>
bool parseInto(std::string_view text, std::string file, BasicJsonDocument<J>& out, std::string* error) {
    BasicJsonDocument<J> doc;
    doc.file = std::move(file);
    std::string problem;
    // The reader takes a NUL byte for the end of the text and would pass over whatever follows.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        problem = at(text, nul, doc.file) + ": a NUL byte, which no JSON text holds";
    if (problem.empty()) {
        try {
            ReadPosition position;
            LineRecordingBuilder<J> builder(text, doc.file, position, doc);
            const char* begin = text.data();
            bool ok = J::sax_parse(CountingIterator(begin, &position),
                                   CountingIterator(begin + text.size(), &position), &builder);
            if (!ok)
                problem =
                    builder.error().empty() ? printable(doc.file) + ": cannot be parsed" : builder.error();
        } catch (const std::exception& e) {
            problem = printable(doc.file) + ": " + printable(e.what());
        }
    }
    if (!problem.empty()) {
        if (error) *error = problem;
        out = BasicJsonDocument<J>();
        out.file = std::move(doc.file);
        return false;
    }
    out = std::move(doc);
    return true;
}

} // namespace

bool parseJson(std::string_view text, std::string file, JsonDocument& out, std::string* error) {
    return parseInto(text, std::move(file), out, error);
}

bool parseJson(std::string_view text, std::string file, OrderedJsonDocument& out, std::string* error) {
    return parseInto(text, std::move(file), out, error);
}

bool loadJsonFile(const std::string& path, JsonDocument& out, std::string* error) {
    std::string text;
    if (!readDataFile(path, text, error)) {
        out = JsonDocument();
        out.file = path;
        return false;
    }
    return parseJson(text, path, out, error);
}

std::string formatAt(std::string_view file, int line, std::string_view where, std::string_view message) {
    std::string out = printable(file);
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!where.empty()) out += printable(where) + ": ";
    return out + printable(message);
}

std::string formatError(const std::string& file, int line, const std::string& objectPath,
                        const std::string& field, const std::string& message) {
    std::string where;
    if (!objectPath.empty()) where = "object '" + objectPath + "'";
    if (!field.empty()) where += (objectPath.empty() ? "field '" : ", field '") + field + "'";
    return formatAt(file, line, where, message);
}

} // namespace eng
