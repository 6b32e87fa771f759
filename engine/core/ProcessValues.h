#pragma once
// Values that outlive scenes (class-level values of the game's behaviours), by their given names,
// so that scenarios and the state dump can read and set them, and tests can reset them all.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Type.h"

namespace eng {

class ProcessValues {
  public:
    static ProcessValues& instance();

    /// Registers a value under `name` ("ResetKatiya.Revived") with its starting value.
    template <class T> void add(const std::string& name, T* value, T initial) {
        entries_[name] = Entry{[value](Json& out) { FieldCodec<T>::write(*value, out); },
                               [value](const Json& j, std::string& err) {
                                   struct NoRefs : FieldContext {
                                       GameObject* findObject(const std::string&) override { return nullptr; }
                                       bool hasPrefab(const std::string&) override { return false; }
                                   } ctx;
                                   return FieldCodec<T>::read(*value, j, ctx, err);
                               },
                               [value, initial] { *value = initial; }};
    }
    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    Json get(const std::string& name) const;
    bool set(const std::string& name, const Json& v, std::string& err) {
        auto it = entries_.find(name);
        if (it == entries_.end()) return err = "no process-wide value '" + name + "'", false;
        return it->second.set(v, err);
    }
    /// Every value back to its starting value (program start).
    void resetAll() {
        for (auto& [_, e] : entries_)
            e.reset();
    }
    Json dump() const;

  private:
    struct Entry {
        std::function<void(Json&)> get;
        std::function<bool(const Json&, std::string&)> set;
        std::function<void()> reset;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace eng
