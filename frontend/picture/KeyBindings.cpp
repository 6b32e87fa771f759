#include "frontend/picture/KeyBindings.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace pic {

const std::vector<MenuBinding>& menuBindings() {
    static const std::vector<MenuBinding> table = {
        {"UpArrow", "dpup", MenuCommand::Up},       {"DownArrow", "dpdown", MenuCommand::Down},
        {"LeftArrow", "dpleft", MenuCommand::Left}, {"RightArrow", "dpright", MenuCommand::Right},
        {"Return", "a", MenuCommand::Confirm},      {"Space", "", MenuCommand::Confirm},
        {"Escape", "b", MenuCommand::Back},         {"", "start", MenuCommand::Back},
    };
    return table;
}

MenuCommand menuCommandOfKey(const std::string& key) {
    for (const MenuBinding& b : menuBindings())
        if (*b.key && key == b.key) return b.command;
    return MenuCommand::None;
}

MenuCommand menuCommandOfPad(const std::string& button) {
    for (const MenuBinding& b : menuBindings())
        if (*b.pad && button == b.pad) return b.command;
    return MenuCommand::None;
}

eng::Vec2 wayOf(MenuCommand command) {
    switch (command) {
    case MenuCommand::Up:
        return {0, 1};
    case MenuCommand::Down:
        return {0, -1};
    case MenuCommand::Left:
        return {-1, 0};
    case MenuCommand::Right:
        return {1, 0};
    default:
        return {};
    }
}

bool windowsOwnKey(std::string_view name) {
    static constexpr std::string_view own[] = {"F1", "F11", "F5", "Delete", "PageUp", "PageDown", "Home"};
    return std::find(std::begin(own), std::end(own), name) != std::end(own);
}

bool menusKey(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return true;
    return std::any_of(menuBindings().begin(), menuBindings().end(),
                       [&](const MenuBinding& b) { return *b.key && name == b.key; });
}

const std::vector<Rebindable>& rebindables() {
    // Keys on the right hand beside WASD; the refills by their initials.
    static const std::vector<Rebindable> table = {
        {"strike", "J", {}},     {"swing", "K", {}},     {"guard", "L", {}},     {"power", "I", {}},
        {"fire", "U", {}},       {"lightning", "O", {}}, {"health", "H", {}},    {"energy", "E", {}},
        {"pause", "Escape", {}}, {"up", "W", {0, 1}},    {"down", "S", {0, -1}}, {"left", "A", {-1, 0}},
        {"right", "D", {1, 0}},
    };
    return table;
}

const Rebindable* rebindable(std::string_view name) {
    for (const Rebindable& r : rebindables())
        if (name == r.name) return &r;
    return nullptr;
}

const KeyBindings& KeyBindings::defaults() {
    static const KeyBindings none;
    return none;
}

const std::string& KeyBindings::keyOf(std::string_view row) const {
    static const std::string nothing;
    if (auto it = given_.find(row); it != given_.end()) return it->second;
    static const std::map<std::string, std::string, std::less<>> byDefault = [] {
        std::map<std::string, std::string, std::less<>> m;
        for (const Rebindable& r : rebindables())
            m[r.name] = r.defaultKey;
        return m;
    }();
    auto it = byDefault.find(row);
    return it == byDefault.end() ? nothing : it->second;
}

const Rebindable* KeyBindings::rowOfKey(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const Rebindable& r : rebindables())
        if (keyOf(r.name) == key) return &r;
    return nullptr;
}

KeyBindings::Refusal KeyBindings::bind(std::string_view row, std::string_view key, std::string* holder) {
    const Rebindable* r = rebindable(row);
    if (!r) return Refusal::NoSuchRow;
    if (key == r->defaultKey) { // its own default is always its own again
        if (const Rebindable* other = rowOfKey(key); other && other != r) {
            if (holder) *holder = other->name;
            return Refusal::Taken;
        }
        if (auto it = given_.find(row); it != given_.end()) given_.erase(it);
        return Refusal::None;
    }
    if (!eng::isKeyName(key)) return windowsOwnKey(key) ? Refusal::WindowsOwn : Refusal::NotAKey;
    if (menusKey(key)) return Refusal::MenusKey;
    if (const Rebindable* other = rowOfKey(key); other && other != r) {
        if (holder) *holder = other->name;
        return Refusal::Taken;
    }
    given_[std::string(row)] = std::string(key);
    return Refusal::None;
}

KeyBindings KeyBindings::fromRows(const std::vector<Wanted>& rows, std::vector<Refused>* refused) {
    KeyBindings out;
    auto refuse = [&](size_t i, Refusal why, std::string holder = {}) {
        if (refused) refused->push_back({i, why, std::move(holder)});
    };
    // Each key alone first, against the defaults of no one: only the rows asked for.
    std::map<std::string, size_t, std::less<>> asked; // key -> the row's index in `rows`
    std::map<std::string, std::string, std::less<>> given;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [row, key] = rows[i];
        const Rebindable* r = rebindable(row);
        if (!r) {
            refuse(i, Refusal::NoSuchRow);
            continue;
        }
        if (given.count(row)) continue; // asked twice: the first stands
        if (key != r->defaultKey) {
            if (!eng::isKeyName(key)) {
                refuse(i, windowsOwnKey(key) ? Refusal::WindowsOwn : Refusal::NotAKey);
                continue;
            }
            if (menusKey(key)) {
                refuse(i, Refusal::MenusKey);
                continue;
            }
        }
        if (auto it = asked.find(key); it != asked.end()) {
            refuse(i, Refusal::Taken, rows[it->second].row);
            continue;
        }
        asked[key] = i;
        given[row] = key;
    }
    out.given_ = given;
    // Then against the rows left at their defaults: a row asking for another's default key while
    // that one asks for none is refused, which may leave its own default to clash in turn.
    for (bool clash = true; clash;) {
        clash = false;
        for (auto it = out.given_.begin(); it != out.given_.end() && !clash; ++it)
            for (const Rebindable& other : rebindables())
                if (other.name != it->first && !out.given_.count(other.name) &&
                    other.defaultKey == it->second) {
                    refuse(asked[it->second], Refusal::Taken, other.name);
                    out.given_.erase(it);
                    clash = true;
                    break;
                }
    }
    // A row at its own default is no row given.
    for (auto it = out.given_.begin(); it != out.given_.end();)
        it = it->second == rebindable(it->first)->defaultKey ? out.given_.erase(it) : std::next(it);
    return out;
}

std::vector<StickBinding> KeyBindings::stickBindings() const {
    std::vector<StickBinding> out;
    for (const Rebindable& r : rebindables())
        if (r.way.x != 0 || r.way.y != 0) out.push_back({keyOf(r.name), r.way});
    for (const auto& [key, way] :
         {std::pair{"UpArrow", eng::Vec2{0, 1}}, std::pair{"DownArrow", eng::Vec2{0, -1}},
          std::pair{"LeftArrow", eng::Vec2{-1, 0}}, std::pair{"RightArrow", eng::Vec2{1, 0}}})
        out.push_back({key, way});
    return out;
}

} // namespace pic
