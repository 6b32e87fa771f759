/*
 * Turns JSON text into an immutable AnimatorController and answers name and index lookups on it.
 * load reads a whole file and hands the text to parse, which gets a document from parseJson and
 * runs the builder over it. The builder reads parameters, states, the default state and
 * transitions in that order, because the later steps resolve names through the lookups the earlier
 * ones fill. The first failed check stores its message and ends the build, so a half-filled
 * controller is never returned.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/Json.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Pairs each name with its position, then sorts by name so that findIn can search by halves. The
// names Idle, Jog, Attack1 become (Attack1, 2), (Idle, 0), (Jog, 1). Both callers reject
// duplicates first, so a name has exactly one index.
std::vector<std::pair<std::string, int>> sortedLookup(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> lookup;
    lookup.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        lookup.emplace_back(names[i], static_cast<int>(i));
    std::sort(lookup.begin(), lookup.end());
    return lookup;
}

int findIn(const std::vector<std::pair<std::string, int>>& lookup, std::string_view name) {
    // For an absent name lower_bound gives the next larger entry or the end, so the line below
    // tests both before trusting the result. Comparing through string_view avoids building a
    // string for each lookup.
    const auto it = std::lower_bound(lookup.begin(), lookup.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.first < n; });
    return it != lookup.end() && it->first == name ? it->second : -1;
}

} // namespace

// Validates a parsed document and fills a controller; the first problem found is the message.
class AnimatorControllerBuilder {
  public:
    // Keeps a view of the file name and a reference to the lines, so both must outlive the
    // builder; parse holds them for the whole build.
    AnimatorControllerBuilder(std::string_view fileName, const JsonLines& lines)
        : file_(fileName), lines_(lines) {}

    std::shared_ptr<const AnimatorController> build(const json& root) {
        // The constructor is private, so make_shared cannot call it; the plain new works because
        // this class is a friend.
        auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
        c_ = controller.get();
        if (!root.is_object()) {
            fail("", "the file must hold one object");
            return nullptr;
        }
        if (!onlyKeys(root, "", {"parameters", "defaultState", "states", "transitions"})) return nullptr;
        // The order matters: readDefault and readTransitions need the state lookup, and
        // readTransitions also needs the parameter lookup and each state's loop flag. The || stops
        // at the first failure.
        if (!readParameters(root) || !readStates(root) || !readDefault(root) || !readTransitions(root))
            return nullptr;

        // Every state gets a list, even an empty one, so transitionsFrom can index by state
        // number. With states Idle 0 and Jog 1, and transitions 0 from "*", 1 from Idle, 2 from
        // Jog and 3 from Idle, anyState_ is {0}, fromState_[0] is {1, 3} and fromState_[1] is {2}.
        // Appending in file order keeps the order in which the runtime tries them.
        c_->fromState_.resize(c_->states_.size());
        for (size_t i = 0; i < c_->transitions_.size(); ++i) {
            const int from = c_->transitions_[i].from;
            if (from == AnimatorTransition::kAnyState)
                c_->anyState_.push_back(static_cast<int>(i));
            else
                c_->fromState_[static_cast<size_t>(from)].push_back(static_cast<int>(i));
        }
        return controller;
    }

    const std::string& error() const { return error_; }

  private:
    // Always returns false so that a reader can report and leave in one statement. A message
    // already stored is kept, since the first problem is the one to show.
    bool fail(const std::string& field, std::string_view problem) {
        if (!error_.empty()) return false;
        std::ostringstream s;
        s << file_ << ':' << lineOf(field) << ": ";
        if (!field.empty()) s << field << ": ";
        s << problem;
        error_ = s.str();
        return false;
    }

    // A missing field has no line of its own: use the nearest enclosing value that has one.
    // Labels read "states[2].name"; the lines are kept by JSON pointer ("/states/2/name").
    int lineOf(const std::string& label) const {
        // For "states[2].name", a slash goes before the first letter, '[' and '.' each become a
        // slash and ']' is dropped, which gives "/states/2/name".
        std::string pointer;
        for (char ch : label) {
            if (ch == '.' || ch == '[') {
                pointer += '/';
            } else if (ch == ']') {
                continue;
            } else {
                if (pointer.empty()) pointer += '/';
                // A JSON pointer reserves '~' and '/', so they are escaped inside a key. Without
                // this the key "a/b" would read as two steps; it becomes "/a~1b".
                if (ch == '~')
                    pointer += "~0";
                else if (ch == '/')
                    pointer += "~1";
                else
                    pointer += ch;
            }
        }
        try {
            return lines_.lineOf(json::json_pointer(pointer));
        } catch (const std::exception&) {
            return 1;
        }
    }

    // The root has an empty label, so its keys stand alone: "states" there, but "states[2].name"
    // for a key of an entry.
    static std::string child(const std::string& label, std::string_view key) {
        return label.empty() ? std::string(key) : label + "." + std::string(key);
    }
    static std::string item(const std::string& label, size_t i) {
        return label + "[" + std::to_string(i) + "]";
    }

    // Rejects keys outside `allowed`, which catches misspelt fields early.
    bool onlyKeys(const json& object, const std::string& label,
                  std::initializer_list<std::string_view> allowed) {
        // nlohmann objects iterate in key order, so of several unknown keys the first by name is
        // reported, not the first in the file.
        for (const auto& [key, value] : object.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail(child(label, key), "unknown field");
        return true;
    }

    // Null means absent or invalid. With required set, a null result has always gone through fail,
    // so the caller can return at once. The pointer looks into the document and lives as long as
    // it does.
    const json* optionalString(const json& object, const std::string& label, std::string_view key,
                               bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(child(label, key), "missing");
            return nullptr;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(child(label, key), "must be a non-empty string");
            return nullptr;
        }
        return &*it;
    }

    bool readBool(const json& object, const std::string& label, std::string_view key, bool& out) {
        const auto it = object.find(key);
        // An absent key leaves out as it was, so the default in the struct stands.
        if (it == object.end()) return true;
        if (!it->is_boolean()) return fail(child(label, key), "must be true or false");
        out = it->get<bool>();
        return true;
    }

    bool readParameters(const json& root) {
        const auto it = root.find("parameters");
        // With no parameters the lookup stays empty, and a later "when" key then fails as an
        // unknown parameter.
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("parameters", "must be an array of names");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& name = (*it)[i];
            const std::string label = item("parameters", i);
            if (!name.is_string() || name.get_ref<const std::string&>().empty())
                return fail(label, "must be a non-empty string");
            const std::string& text = name.get_ref<const std::string&>();
            // The sorted lookup is built only after the loop, so duplicates are searched for among
            // the names read so far.
            if (std::find(c_->parameters_.begin(), c_->parameters_.end(), text) != c_->parameters_.end())
                return fail(label, "duplicate parameter \"" + text + "\"");
            c_->parameters_.push_back(text);
        }
        c_->parameterLookup_ = sortedLookup(c_->parameters_);
        return true;
    }

    bool readStates(const json& root) {
        const auto it = root.find("states");
        if (it == root.end()) return fail("states", "missing");
        if (!it->is_array() || it->empty()) return fail("states", "must be a non-empty array");
        // Grows in step with states_, so a position in names is also a state index.
        std::vector<std::string> names;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string label = item("states", i);
            if (!entry.is_object()) return fail(label, "must be an object");
            if (!onlyKeys(entry, label, {"name", "length", "loop"})) return false;

            AnimatorState state;
            const json* name = optionalString(entry, label, "name", true);
            if (!name) return false;
            state.name = name->get<std::string>();
            // readTransitions takes "*" as any state before it looks up names, so a state called
            // that could never be a source.
            if (state.name == "*") return fail(child(label, "name"), "\"*\" stands for any state");
            if (std::find(names.begin(), names.end(), state.name) != names.end())
                return fail(child(label, "name"), "duplicate state \"" + state.name + "\"");

            const auto length = entry.find("length");
            if (length == entry.end()) return fail(child(label, "length"), "missing");
            // The checks below run on the float that is stored, not on the double: 1e-60 is above
            // 0 as a double but becomes 0 as a float, and is refused.
            if (length->is_number()) state.length = static_cast<float>(length->get<double>());
            // AnimatorRuntime divides by the length and takes fmod with it, so a zero here would
            // give it NaN times.
            if (!length->is_number() || !std::isfinite(state.length) || !(state.length > 0))
                return fail(child(label, "length"), "must be a number of seconds above 0");
            if (!readBool(entry, label, "loop", state.loop)) return false;

            // Copied before the move below, which may leave state.name empty.
            names.push_back(state.name);
            c_->states_.push_back(std::move(state));
        }
        c_->stateLookup_ = sortedLookup(names);
        return true;
    }

    bool readDefault(const json& root) {
        const json* name = optionalString(root, "", "defaultState", true);
        if (!name) return false;
        // Works only after readStates has stored the state lookup; before that every name would
        // give -1.
        const int index = c_->stateIndex(name->get_ref<const std::string&>());
        if (index < 0) return fail("defaultState", "unknown state \"" + name->get<std::string>() + "\"");
        c_->defaultState_ = index;
        return true;
    }

    bool readTransitions(const json& root) {
        const auto it = root.find("transitions");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("transitions", "must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string label = item("transitions", i);
            if (!entry.is_object()) return fail(label, "must be an object");
            if (!onlyKeys(entry, label, {"from", "to", "when", "onEnd"})) return false;

            AnimatorTransition transition;
            const json* from = optionalString(entry, label, "from", true);
            if (!from) return false;
            if (from->get_ref<const std::string&>() != "*") {
                // An unknown name gives -1, the same value as kAnyState. The test below stops a
                // misspelt source from turning into an any-state transition; a real "*" skips this
                // block and keeps the initial kAnyState.
                transition.from = c_->stateIndex(from->get_ref<const std::string&>());
                if (transition.from < 0)
                    return fail(child(label, "from"), "unknown state \"" + from->get<std::string>() + "\"");
            }
            const json* to = optionalString(entry, label, "to", true);
            if (!to) return false;
            transition.to = c_->stateIndex(to->get_ref<const std::string&>());
            if (transition.to < 0)
                return fail(child(label, "to"), "unknown state \"" + to->get<std::string>() + "\"");

            if (!readConditions(entry, label, transition)) return false;
            if (!readBool(entry, label, "onEnd", transition.onEnd)) return false;
            // kAnyState is -1 and must be ruled out before from is used as an index. An any-state
            // transition may use onEnd, because the state it leaves is known only at run time.
            if (transition.onEnd && transition.from != AnimatorTransition::kAnyState &&
                c_->states_[static_cast<size_t>(transition.from)].loop)
                return fail(child(label, "onEnd"),
                            "state \"" + from->get<std::string>() + "\" loops, so its clip never ends");
            // With neither test, conditionsHold would be true on every advance. An explicit
            // "onEnd": false counts as not given.
            if (transition.when.empty() && !transition.onEnd)
                return fail(label, "needs \"when\" or \"onEnd\": true");
            c_->transitions_.push_back(std::move(transition));
        }
        return true;
    }

    bool readConditions(const json& entry, const std::string& label, AnimatorTransition& transition) {
        const auto when = entry.find("when");
        // No "when" is accepted here and leaves the list empty; the caller then insists on onEnd.
        // An empty object is refused.
        if (when == entry.end()) return true;
        const std::string whenLabel = child(label, "when");
        if (!when->is_object() || when->empty())
            return fail(whenLabel, "must map parameter names to true or false");
        // Object members come back sorted by name; keep that order, it is deterministic.
        for (const auto& [name, value] : when->items()) {
            const std::string field = child(whenLabel, name);
            // Names become indices here, so the runtime can read its parameter array directly,
            // with no name lookup or range test.
            const int parameter = c_->parameterIndex(name);
            if (parameter < 0) return fail(field, "unknown parameter");
            if (!value.is_boolean()) return fail(field, "must be true or false");
            transition.when.push_back(AnimatorCondition{parameter, value.get<bool>()});
        }
        return true;
    }

    std::string_view file_;
    const JsonLines& lines_;
    // Borrowed from the shared_ptr inside build, and set before a reader runs.
    AnimatorController* c_ = nullptr;
    // Empty means no problem so far; fail depends on that.
    std::string error_;
};

std::shared_ptr<const AnimatorController>
AnimatorController::parse(std::string_view text, std::string_view fileName, std::string* error) {
    // Returns a null pointer so that each failure path is a single return; the message is dropped
    // when the caller gave no place for it.
    auto report = [&](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    try {
        JsonDocument doc;
        std::string problem;
        if (!parseJson(text, std::string(fileName), doc, &problem)) return report(problem);

        AnimatorControllerBuilder checker(fileName, doc.lines);
        auto controller = checker.build(doc.root);
        if (!controller) return report(checker.error());
        // Removes a message left from an earlier call, so an empty error goes with success.
        if (error) error->clear();
        return controller;
    } catch (const std::exception& ex) {
        // nlohmann's accessors are all type-checked above; this is only a last guard.
        return report(std::string(fileName) + ":1: " + ex.what());
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path,
                                                                   std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open file";
        return nullptr;
    }
    // An empty file sets the fail bit on text, not on in, so it passes the test below and reaches
    // parse as an empty string.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = path + ": cannot read file";
        return nullptr;
    }
    return parse(text.str(), path, error);
}

int AnimatorController::stateIndex(std::string_view name) const {
    return findIn(stateLookup_, name);
}

int AnimatorController::parameterIndex(std::string_view name) const {
    return findIn(parameterLookup_, name);
}

// An index out of range, such as the -1 of an unknown name, gives an empty span. Otherwise the
// span looks into this controller and must not outlive it.
std::span<const int> AnimatorController::transitionsFrom(int state) const {
    if (state < 0 || static_cast<size_t>(state) >= fromState_.size()) return {};
    return fromState_[static_cast<size_t>(state)];
}

} // namespace eng
