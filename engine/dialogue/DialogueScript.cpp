#include "engine/dialogue/DialogueScript.h"

#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "engine/content/DataFile.h"
#include "engine/content/JsonCheck.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;
using Pointer = JsonCheck::Pointer;

// Validation, in file order: the first problem found becomes the message.
class ScriptReader {
  public:
    explicit ScriptReader(const OrderedJsonDocument& doc) : doc_(doc), check_(doc) {}

    const JsonCheck& check() const { return check_; }

    DialogueScript read() {
        DialogueScript script;
        const Json& root = doc_.root;
        if (!root.is_object()) {
            check_.fail(Pointer(), "(top)", "expected an object");
            return script;
        }
        check_.onlyKeys(root, Pointer(), {"variables", "lines", "onEnd", "autoAdvance"});

        if (auto v = root.find("variables"); v != root.end())
            script.variables = booleans(*v, Pointer() / "variables");

        double defaultAdvance = 0;
        if (auto a = root.find("autoAdvance"); a != root.end())
            defaultAdvance = seconds(*a, Pointer() / "autoAdvance");

        const Pointer linesAt = Pointer() / "lines";
        const auto lines = root.find("lines");
        if (lines == root.end()) {
            check_.fail(linesAt, "missing");
        } else if (!lines->is_array()) {
            check_.fail(linesAt, "expected a list of lines");
        } else if (lines->empty()) {
            check_.fail(linesAt, "the list of lines is empty");
        } else {
            script.lines.reserve(lines->size());
            for (size_t i = 0; i < lines->size(); ++i)
                script.lines.push_back(line((*lines)[i], linesAt, i, defaultAdvance));
        }

        if (auto end = root.find("onEnd"); end != root.end()) {
            const Pointer endAt = Pointer() / "onEnd";
            script.onEnd = booleans(*end, endAt);
            // An end assignment to an undeclared name is a typo the level manager would never see.
            for (const DialogueVariable& assigned : script.onEnd) {
                const bool declared =
                    std::any_of(script.variables.begin(), script.variables.end(),
                                [&](const DialogueVariable& v) { return v.name == assigned.name; });
                if (!declared) check_.fail(endAt / assigned.name, "variable is not declared in variables");
            }
        }
        return script;
    }

  private:
    // Only a line at fault has its place spelt out: a long dialogue pays nothing for the others.
    DialogueLine line(const Json& item, const Pointer& lines, size_t i, double defaultAdvance) {
        DialogueLine line;
        line.autoAdvance = defaultAdvance;
        if (!item.is_object()) {
            check_.fail(lines / i, "expected an object with speaker and text");
            return line;
        }
        for (auto it = item.begin(); it != item.end(); ++it)
            if (it.key() != "speaker" && it.key() != "text" && it.key() != "autoAdvance")
                check_.fail(lines / i / it.key(), "unknown field");
        if (auto s = item.find("speaker"); s != item.end()) {
            if (s->is_string())
                line.speaker = s->get<std::string>();
            else
                check_.fail(lines / i / "speaker", "expected text");
        }
        if (auto t = item.find("text"); t == item.end()) {
            check_.fail(lines / i / "text", "missing");
        } else if (t->is_string()) {
            line.text = t->get<std::string>();
        } else {
            check_.fail(lines / i / "text", "expected text");
        }
        if (auto a = item.find("autoAdvance"); a != item.end())
            line.autoAdvance = seconds(*a, lines / i / "autoAdvance");
        return line;
    }

    std::vector<DialogueVariable> booleans(const Json& object, const Pointer& at) {
        std::vector<DialogueVariable> out;
        if (!object.is_object()) {
            check_.fail(at, "expected an object of name: true/false");
            return out;
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it->is_boolean()) check_.fail(at / it.key(), "expected true or false");
            out.push_back({it.key(), it->is_boolean() && it->get<bool>()});
        }
        return out;
    }

    double seconds(const Json& value, const Pointer& at) {
        if (!value.is_number() || !(value.get<double>() > 0)) {
            check_.fail(at, "expected a number of seconds above 0");
            return 0;
        }
        return value.get<double>();
    }

    const OrderedJsonDocument& doc_;
    JsonCheck check_;
};

} // namespace

DialogueLoadResult parseDialogueScript(std::string_view text, std::string_view fileName) {
    DialogueLoadResult result;
    OrderedJsonDocument doc;
    if (!parseJson(text, std::string(fileName), doc, &result.error)) return result;
    ScriptReader reader(doc);
    DialogueScript script = reader.read();
    if (reader.check().failed()) {
        result.error = reader.check().error();
        return result;
    }
    result.script = std::move(script);
    return result;
}

DialogueLoadResult loadDialogueScript(const std::string& path) {
    DialogueLoadResult result;
    std::string text;
    if (!readDataFile(path, text, &result.error)) return result;
    return parseDialogueScript(text, path);
}

} // namespace eng
