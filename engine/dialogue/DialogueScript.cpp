#include "engine/dialogue/DialogueScript.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ReadPosition.h"

namespace eng {
namespace {

// A parsed JSON value that remembers the line it came from. Members keep file order and
// carry the line of their key, so a message can point at the field the designer wrote.
struct Member;

struct Node {
    enum class Kind { Null, Bool, Number, String, Object, Array };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Member> members;
    std::vector<Node> items;
    size_t line = 1;

    const Node* find(std::string_view key) const;
};

struct Member {
    std::string key;
    Node value;
};

const Node* Node::find(std::string_view key) const {
    for (const auto& member : members)
        if (member.key == key) return &member.value;
    return nullptr;
}

// Builds the Node tree from SAX events; stops at the first syntax error or duplicate key.
class TreeBuilder {
  public:
    using json = nlohmann::json;

    TreeBuilder(std::string_view text, const char** furthest) : text_(text), furthest_(furthest) {}

    bool null() { return scalar(Node::Kind::Null, false); }
    bool boolean(bool v) {
        Node& n = place(Node::Kind::Bool, consumedLine(false));
        n.boolean = v;
        return true;
    }
    bool number_integer(json::number_integer_t v) { return number(static_cast<double>(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return number(static_cast<double>(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return number(v); }
    bool string(json::string_t& v) {
        Node& n = place(Node::Kind::String, consumedLine(false));
        n.string = v;
        return true;
    }
    bool binary(json::binary_t&) { return scalar(Node::Kind::Null, false); }
    bool start_object(size_t) {
        stack_.push_back(&place(Node::Kind::Object, consumedLine(false)));
        return true;
    }
    bool key(json::string_t& k) {
        const Node& parent = *stack_.back();
        if (parent.find(k)) {
            error_ = std::to_string(consumedLine(false)) + ": " + k + ": duplicate field";
            return false;
        }
        key_ = k;
        keyLine_ = consumedLine(false);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(size_t) {
        stack_.push_back(&place(Node::Kind::Array, consumedLine(false)));
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& ex) {
        // nlohmann reports the byte just past the offending character.
        std::string what = ex.what();
        const size_t colon = what.find(": ", what.find("column"));
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        error_ = std::to_string(lineAt(text_, byte > 0 ? byte - 1 : 0)) + ": " + detail;
        return false;
    }

    Node& root() { return root_; }
    const std::string& error() const { return error_; }

  private:
    bool number(double v) {
        // The lexer reads one character past a number before reporting it.
        Node& n = place(Node::Kind::Number, consumedLine(true));
        n.number = v;
        return true;
    }
    bool scalar(Node::Kind kind, bool lookahead) {
        place(kind, consumedLine(lookahead));
        return true;
    }
    size_t consumedLine(bool lookahead) const {
        size_t consumed = static_cast<size_t>(*furthest_ - text_.data());
        if (lookahead && consumed > 0) --consumed;
        return lineAt(text_, consumed);
    }
    // Slots a new value into the open container (or the root); the returned reference stays
    // valid while it is the innermost open container, since only it grows meanwhile.
    Node& place(Node::Kind kind, size_t line) {
        Node* n = nullptr;
        if (stack_.empty()) {
            n = &root_;
        } else if (stack_.back()->kind == Node::Kind::Object) {
            stack_.back()->members.push_back(Member{key_, Node{}});
            n = &stack_.back()->members.back().value;
            line = keyLine_;
        } else {
            stack_.back()->items.emplace_back();
            n = &stack_.back()->items.back();
        }
        n->kind = kind;
        n->line = line;
        return *n;
    }

    std::string_view text_;
    const char** furthest_;
    Node root_;
    std::vector<Node*> stack_;
    std::string key_;
    size_t keyLine_ = 1;
    std::string error_;
};

// Validation: the first problem found becomes the message.
class Checker {
  public:
    explicit Checker(std::string_view fileName) : file_(fileName) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(const Node& at, std::string_view field, std::string_view problem) {
        if (failed()) return;
        std::ostringstream s;
        s << file_ << ':' << at.line << ": " << field << ": " << problem;
        error_ = s.str();
    }

    // Rejects keys outside `allowed`, which catches misspelt fields early.
    void onlyKeys(const Node& object, std::string_view prefix,
                  std::initializer_list<std::string_view> allowed) {
        for (const auto& [name, value] : object.members)
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
                fail(value, std::string(prefix) + name, "unknown field");
    }

    std::vector<DialogueVariable> booleans(const Node& object, const std::string& field) {
        std::vector<DialogueVariable> out;
        if (object.kind != Node::Kind::Object) {
            fail(object, field, "expected an object of name: true/false");
            return out;
        }
        for (const auto& [name, value] : object.members) {
            if (value.kind != Node::Kind::Bool) fail(value, field + "." + name, "expected true or false");
            out.push_back({name, value.boolean});
        }
        return out;
    }

    double seconds(const Node& value, const std::string& field) {
        if (value.kind != Node::Kind::Number || !(value.number > 0)) {
            fail(value, field, "expected a number of seconds above 0");
            return 0;
        }
        return value.number;
    }

  private:
    std::string file_;
    std::string error_;
};

DialogueScript readScript(const Node& root, Checker& check) {
    DialogueScript script;
    if (root.kind != Node::Kind::Object) {
        check.fail(root, "(top)", "expected an object");
        return script;
    }
    check.onlyKeys(root, "", {"variables", "lines", "onEnd", "autoAdvance"});

    if (const Node* vars = root.find("variables")) script.variables = check.booleans(*vars, "variables");

    double defaultAdvance = 0;
    if (const Node* a = root.find("autoAdvance")) defaultAdvance = check.seconds(*a, "autoAdvance");

    const Node* lines = root.find("lines");
    if (!lines) {
        check.fail(root, "lines", "missing");
    } else if (lines->kind != Node::Kind::Array) {
        check.fail(*lines, "lines", "expected a list of lines");
    } else if (lines->items.empty()) {
        check.fail(*lines, "lines", "the list of lines is empty");
    } else {
        for (size_t i = 0; i < lines->items.size(); ++i) {
            const Node& item = lines->items[i];
            const std::string at = "lines[" + std::to_string(i) + "]";
            if (item.kind != Node::Kind::Object) {
                check.fail(item, at, "expected an object with speaker and text");
                continue;
            }
            check.onlyKeys(item, at + ".", {"speaker", "text", "autoAdvance"});
            DialogueLine line;
            line.autoAdvance = defaultAdvance;
            if (const Node* s = item.find("speaker")) {
                if (s->kind != Node::Kind::String) check.fail(*s, at + ".speaker", "expected text");
                line.speaker = s->string;
            }
            if (const Node* t = item.find("text")) {
                if (t->kind != Node::Kind::String) check.fail(*t, at + ".text", "expected text");
                line.text = t->string;
            } else {
                check.fail(item, at + ".text", "missing");
            }
            if (const Node* a = item.find("autoAdvance"))
                line.autoAdvance = check.seconds(*a, at + ".autoAdvance");
            script.lines.push_back(std::move(line));
        }
    }

    if (const Node* end = root.find("onEnd")) {
        script.onEnd = check.booleans(*end, "onEnd");
        // An end assignment to an undeclared name is a typo the level manager would never see.
        for (const auto& [name, value] : end->members) {
            const std::string& key = name;
            const bool declared = std::any_of(script.variables.begin(), script.variables.end(),
                                              [&key](const DialogueVariable& v) { return v.name == key; });
            if (!declared) check.fail(value, "onEnd." + name, "variable is not declared in variables");
        }
    }
    return script;
}

} // namespace

DialogueLoadResult parseDialogueScript(std::string_view text, std::string_view fileName) {
    DialogueLoadResult result;
    const char* furthest = text.data();
    TreeBuilder builder(text, &furthest);
    bool parsed = false;
    try {
        parsed =
            nlohmann::json::sax_parse(FurthestReadIterator(text.data(), &furthest),
                                      FurthestReadIterator(text.data() + text.size(), &furthest), &builder);
    } catch (const std::exception& e) {
        // Not expected from SAX parsing; keep the loader's promise of never throwing.
        result.error = std::string(fileName) + ": " + e.what();
        return result;
    }
    if (!parsed) {
        result.error = std::string(fileName) + ":" + builder.error();
        return result;
    }
    Checker check(fileName);
    DialogueScript script = readScript(builder.root(), check);
    if (check.failed()) {
        result.error = check.error();
        return result;
    }
    result.script = std::move(script);
    return result;
}

DialogueLoadResult loadDialogueScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DialogueLoadResult result;
        result.error = path + ": cannot open file";
        return result;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return parseDialogueScript(content.str(), path);
}

} // namespace eng
