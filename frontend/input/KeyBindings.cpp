#include "frontend/input/KeyBindings.h"

namespace fe {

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

const std::vector<StickBinding>& stickBindings() {
    static const std::vector<StickBinding> table = {
        {"W", {0, 1}},       {"S", {0, -1}},         {"A", {-1, 0}},         {"D", {1, 0}},
        {"UpArrow", {0, 1}}, {"DownArrow", {0, -1}}, {"LeftArrow", {-1, 0}}, {"RightArrow", {1, 0}},
    };
    return table;
}

} // namespace fe
