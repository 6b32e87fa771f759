#pragma once
// How every loader says what is wrong with a JSON file: the first problem found is the message,
// "file:line: where: problem", with the line of the value at fault (or of the object a missing
// field belongs in) and every control byte escaped. Finding the line costs a step per level of
// the value's place, whatever the size of the file. Include it only where a file is read.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/Json.h"

namespace eng {

class JsonCheck {
  public:
    using Pointer = nlohmann::json::json_pointer;

    /// Checks one file; fail(source, ...) points into another (a template a scene places).
    explicit JsonCheck(const JsonSource& source) : source_(&source) {}
    /// Checks files named at each fail(source, ...).
    JsonCheck() = default;

    /// Notes the problem at `at` unless one was noted before. `where` names the field ("" for
    /// none). Always false, so that a reader can `return check.fail(...)`.
    bool fail(const JsonSource& source, const Pointer& at, std::string_view where, std::string_view problem) {
        if (error_.empty()) error_ = formatAt(source.file, source.lineOf(at), where, problem);
        return false;
    }
    bool fail(const Pointer& at, std::string_view where, std::string_view problem) {
        return fail(*source_, at, where, problem);
    }
    /// As fail, naming the field by its place in the file: "states[2].name".
    bool fail(const Pointer& at, std::string_view problem) { return fail(at, label(at), problem); }

    /// The first key of `object` that `allowed` refuses; none when there is none.
    template <class J, class Allowed>
    static std::optional<std::string> unknownKey(const J& object, Allowed allowed) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!allowed(it.key())) return it.key();
        return std::nullopt;
    }
    /// Fails with "unknown field" at the first key of the object at `at` outside `allowed`: a
    /// misspelt field is caught where it is written.
    template <class J>
    bool onlyKeys(const J& object, const Pointer& at, std::initializer_list<std::string_view> allowed) {
        auto known = [&](const std::string& key) {
            return std::find(allowed.begin(), allowed.end(), key) != allowed.end();
        };
        if (auto key = unknownKey(object, known)) return fail(at / *key, "unknown field");
        return true;
    }

    /// "states[2].name" for "/states/2/name".
    std::string label(const Pointer& at) const { return source_->lines.label(at); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    const JsonSource* source_ = nullptr;
    std::string error_;
};

} // namespace eng
