/*
 * Reads a dialogue file into a DialogueScript, or returns one message naming the file, line and
 * field at fault. The text is parsed with the shared JSON reader, copied into a Node tree that
 * carries line numbers, and then checked and converted in one pass by readScript. Checking goes on
 * after a problem, but Checker keeps just the first message. The half-filled script is then
 * dropped, so callers get script contents only when every check passed.
 */
#include "engine/dialogue/DialogueScript.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/Json.h"

namespace eng {
namespace {

// A parsed JSON value that remembers the line it came from. Members keep file order and
// carry the line of their key, so a message can point at the field the designer wrote.
struct Member;

// `kind` says which of the value fields is meaningful; the others keep their defaults. Code below
// relies on this: after a type error is noted it may still read `string` or `boolean` and gets an
// empty text or false.
struct Node {
    enum class Kind { Null, Bool, Number, String, Object, Array };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    // Member is still incomplete here. std::vector allows that as long as the type is complete
    // before the vector's members are used, which is why find is defined after Member.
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

// The tree of the shared JSON reader's value, with the line of each part.
Node toNode(const nlohmann::ordered_json& value, const OrderedJsonDocument& doc,
            const nlohmann::json::json_pointer& at) {
    Node n;
    n.line = static_cast<size_t>(doc.lineOf(at));
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::boolean:
        n.kind = Node::Kind::Bool;
        n.boolean = value.get<bool>();
        break;
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
        // Whole and fractional numbers both become double, so later checks have one number kind to
        // deal with.
        n.kind = Node::Kind::Number;
        n.number = value.get<double>();
        break;
    case nlohmann::ordered_json::value_t::string:
        n.kind = Node::Kind::String;
        n.string = value.get<std::string>();
        break;
    case nlohmann::ordered_json::value_t::object:
        n.kind = Node::Kind::Object;
        for (const auto& [key, item] : value.items())
            n.members.push_back(Member{key, toNode(item, doc, at / key)});
        break;
    case nlohmann::ordered_json::value_t::array:
        n.kind = Node::Kind::Array;
        for (size_t i = 0; i < value.size(); ++i)
            n.items.push_back(toNode(value[i], doc, at / i));
        break;
    // A JSON null ends here and keeps Kind::Null, so a field set to null is present but fails the
    // type checks.
    default:
        break;
    }
    return n;
}

// Validation: the first problem found becomes the message.
class Checker {
  public:
    explicit Checker(std::string_view fileName) : file_(fileName) {}

    // An empty message means no failure. This works because fail() writes at least the separators.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(const Node& at, std::string_view field, std::string_view problem) {
        // Keeps the earliest problem, so the order of the checks in readScript decides which one
        // the designer sees. A message looks like "intro.json:12: lines[3].text: missing".
        if (failed()) return;
        std::ostringstream s;
        s << file_ << ':' << at.line << ": " << field << ": " << problem;
        error_ = s.str();
    }

    // Rejects keys outside `allowed`, which catches misspelt fields early.
    void onlyKeys(const Node& object, std::string_view prefix,
                  std::initializer_list<std::string_view> allowed) {
        // The prefix is only for the message: "lines[3]." and a stray key "txt" give
        // "lines[3].txt".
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
            // Added even after a type error, with false as its value; the recorded failure keeps
            // such a list from reaching the caller.
            out.push_back({name, value.boolean});
        }
        return out;
    }

    double seconds(const Node& value, const std::string& field) {
        // Written as !(x > 0) so that NaN is refused along with zero and negative numbers.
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

    // Read before onEnd whatever their order in the file, because the onEnd check needs the
    // declared names.
    if (const Node* vars = root.find("variables")) script.variables = check.booleans(*vars, "variables");

    // Stays 0 when the file gives no value. A written 0 is refused by seconds(), so in an accepted
    // script 0 means that no time was given.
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
            // The file-wide time applies unless the line has its own: with 3 at the top and 1.5 on
            // a line, that line gets 1.5.
            line.autoAdvance = defaultAdvance;
            // The speaker may be left out and is then empty; text is required, though an empty
            // string is accepted.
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
    OrderedJsonDocument doc;
    // On a syntax error the parser's message goes straight into the result, and the script stays
    // empty.
    if (!parseJson(text, std::string(fileName), doc, &result.error)) return result;
    Checker check(fileName);
    // The default json_pointer stands for the document root.
    DialogueScript script = readScript(toNode(doc.root, doc, nlohmann::json::json_pointer()), check);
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
    // An empty file puts nothing in the buffer, so the parser receives an empty text.
    content << in.rdbuf();
    return parseDialogueScript(content.str(), path);
}

} // namespace eng
