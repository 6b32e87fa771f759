#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/content/DataFile.h"
#include "engine/content/JsonCheck.h"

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
    explicit AnimatorControllerBuilder(const JsonDocument& doc) : doc_(doc), check_(doc) {}

    std::shared_ptr<const AnimatorController> build() {
        const json& root = doc_.root;
        auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
        c_ = controller.get();
        if (!root.is_object()) {
            check_.fail(Pointer(), "the file must hold one object");
            return nullptr;
        }
        if (!check_.onlyKeys(root, Pointer(), {"parameters", "defaultState", "states", "transitions"}))
            return nullptr;
        if (!readParameters(root) || !readStates(root) || !readDefault(root) || !readTransitions(root))
            return nullptr;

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

    const std::string& error() const { return check_.error(); }

  private:
    using Pointer = JsonCheck::Pointer;

    bool fail(const Pointer& at, std::string_view problem) { return check_.fail(at, problem); }

    const json* optionalString(const json& object, const Pointer& at, std::string_view key, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(at / std::string(key), "missing");
            return nullptr;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(at / std::string(key), "must be a non-empty string");
            return nullptr;
        }
        return &*it;
    }

    bool readBool(const json& object, const Pointer& at, std::string_view key, bool& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return fail(at / std::string(key), "must be true or false");
        out = it->get<bool>();
        return true;
    }

    bool readParameters(const json& root) {
        const auto it = root.find("parameters");
        const Pointer at = Pointer() / "parameters";
        if (it == root.end()) return true;
        if (!it->is_array()) return fail(at, "must be an array of names");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& name = (*it)[i];
            if (!name.is_string() || name.get_ref<const std::string&>().empty())
                return fail(at / i, "must be a non-empty string");
            const std::string& text = name.get_ref<const std::string&>();
            if (std::find(c_->parameters_.begin(), c_->parameters_.end(), text) != c_->parameters_.end())
                return fail(at / i, "duplicate parameter \"" + text + "\"");
            c_->parameters_.push_back(text);
        }
        c_->parameterLookup_ = sortedLookup(c_->parameters_);
        return true;
    }

    bool readStates(const json& root) {
        const auto it = root.find("states");
        const Pointer states = Pointer() / "states";
        if (it == root.end()) return fail(states, "missing");
        if (!it->is_array() || it->empty()) return fail(states, "must be a non-empty array");
        std::vector<std::string> names;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const Pointer at = states / i;
            if (!entry.is_object()) return fail(at, "must be an object");
            if (!check_.onlyKeys(entry, at, {"name", "length", "loop"})) return false;

            AnimatorState state;
            const json* name = optionalString(entry, at, "name", true);
            if (!name) return false;
            state.name = name->get<std::string>();
            if (state.name == "*") return fail(at / "name", "\"*\" stands for any state");
            if (std::find(names.begin(), names.end(), state.name) != names.end())
                return fail(at / "name", "duplicate state \"" + state.name + "\"");

            const auto length = entry.find("length");
            if (length == entry.end()) return fail(at / "length", "missing");
            if (length->is_number()) state.length = static_cast<float>(length->get<double>());
            if (!length->is_number() || !std::isfinite(state.length) || !(state.length > 0))
                return fail(at / "length", "must be a number of seconds above 0");
            if (!readBool(entry, at, "loop", state.loop)) return false;

            names.push_back(state.name);
            c_->states_.push_back(std::move(state));
        }
        c_->stateLookup_ = sortedLookup(names);
        return true;
    }

    bool readDefault(const json& root) {
        const json* name = optionalString(root, Pointer(), "defaultState", true);
        if (!name) return false;
        const int index = c_->stateIndex(name->get_ref<const std::string&>());
        if (index < 0)
            return fail(Pointer() / "defaultState", "unknown state \"" + name->get<std::string>() + "\"");
        c_->defaultState_ = index;
        return true;
    }

    bool readTransitions(const json& root) {
        const auto it = root.find("transitions");
        if (it == root.end()) return true;
        const Pointer transitions = Pointer() / "transitions";
        if (!it->is_array()) return fail(transitions, "must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const Pointer at = transitions / i;
            if (!entry.is_object()) return fail(at, "must be an object");
            if (!check_.onlyKeys(entry, at, {"from", "to", "when", "onEnd"})) return false;

            AnimatorTransition transition;
            const json* from = optionalString(entry, at, "from", true);
            if (!from) return false;
            if (from->get_ref<const std::string&>() != "*") {
                transition.from = c_->stateIndex(from->get_ref<const std::string&>());
                if (transition.from < 0)
                    return fail(at / "from", "unknown state \"" + from->get<std::string>() + "\"");
            }
            const json* to = optionalString(entry, at, "to", true);
            if (!to) return false;
            transition.to = c_->stateIndex(to->get_ref<const std::string&>());
            if (transition.to < 0) return fail(at / "to", "unknown state \"" + to->get<std::string>() + "\"");

            if (!readConditions(entry, at, transition)) return false;
            if (!readBool(entry, at, "onEnd", transition.onEnd)) return false;
            if (transition.onEnd && transition.from != AnimatorTransition::kAnyState &&
                c_->states_[static_cast<size_t>(transition.from)].loop)
                return fail(at / "onEnd",
                            "state \"" + from->get<std::string>() + "\" loops, so its clip never ends");
            if (transition.when.empty() && !transition.onEnd)
                return fail(at, "needs \"when\" or \"onEnd\": true");
            c_->transitions_.push_back(std::move(transition));
        }
        return true;
    }

    bool readConditions(const json& entry, const Pointer& at, AnimatorTransition& transition) {
        const auto when = entry.find("when");
        if (when == entry.end()) return true;
        const Pointer whenAt = at / "when";
        if (!when->is_object() || when->empty())
            return fail(whenAt, "must map parameter names to true or false");
        // Object members come back sorted by name; keep that order, it is deterministic.
        for (const auto& [name, value] : when->items()) {
            const int parameter = c_->parameterIndex(name);
            if (parameter < 0) return fail(whenAt / name, "unknown parameter");
            if (!value.is_boolean()) return fail(whenAt / name, "must be true or false");
            transition.when.push_back(AnimatorCondition{parameter, value.get<bool>()});
        }
        return true;
    }

    const JsonDocument& doc_;
    JsonCheck check_;
    AnimatorController* c_ = nullptr;
};

std::shared_ptr<const AnimatorController>
AnimatorController::parse(std::string_view text, std::string_view fileName, std::string* error) {
    auto report = [&](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    try {
        JsonDocument doc;
        std::string problem;
        if (!parseJson(text, std::string(fileName), doc, &problem)) return report(problem);

        AnimatorControllerBuilder checker(doc);
        auto controller = checker.build();
        if (!controller) return report(checker.error());
        if (error) error->clear();
        return controller;
    } catch (const std::exception& ex) {
        // nlohmann's accessors are all type-checked above; this is only a last guard.
        return report(formatAt(fileName, 1, "", ex.what()));
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path,
                                                                   std::string* error) {
    std::string text;
    if (!readDataFile(path, text, error)) return nullptr;
    return parse(text, path, error);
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
