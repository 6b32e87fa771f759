#pragma once
// The values a scenario path reaches on an object, listed once. The scenario's path reader and the
// window's workbench both read and write through these slots, so they can never disagree.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace eng {

/// One value of a component: a registered field, a read-only value, or a behaviour's "enabled".
struct FieldSlot {
    Component* component = nullptr;
    const TypeInfo* type = nullptr;
    /// Null for a behaviour's "enabled".
    const FieldInfo* field = nullptr;
    std::string name;
    /// The field's kind ("bool", "float", "ref", ...); "readonly" for a read-only value.
    std::string kind;
    bool readOnly = false;

    Json read() const;
    /// Sets the value as a scenario's `set` step would; false with a message.
    bool write(World& world, const Json& value, std::string& error) const;
};

/// The slots of one component: "enabled" first for a behaviour, then its registered fields.
std::vector<FieldSlot> slotsOf(Component& component);
/// The slots of every registered component on the object, in component order.
std::vector<FieldSlot> listFields(GameObject& object);
/// The slot `name` of the object's first component of type `typeName`; false with a message.
bool findField(GameObject& object, std::string_view typeName, std::string_view name, FieldSlot& out,
               std::string& error);
/// The scenario path of a slot on its object: "Parent/Child/Type.field".
std::string slotPath(const FieldSlot& slot);

} // namespace eng
