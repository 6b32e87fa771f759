#include "engine/content/FieldList.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// References resolve in the running scene; templates are taken by name, as a `set` step takes them.
struct SceneRefs : FieldContext {
    // Held by reference; the context lives only for one write.
    World& w;
    explicit SceneRefs(World& world) : w(world) {}
    GameObject* findObject(const std::string& p) override {
        return w.hasScene() ? w.scene().find(p) : nullptr;
    }
    bool hasPrefab(const std::string&) override { return true; }
};
} // namespace

// A null field marks the "enabled" slot, which slotsOf makes only for behaviours, so the cast to
// Behaviour holds.
Json FieldSlot::read() const {
    if (!field) return static_cast<const Behaviour*>(component)->enabled();
    return field->write(*component);
}

bool FieldSlot::write(World& world, const Json& value, std::string& error) const {
    if (!field) {
        if (!value.is_boolean()) return error = "expected true or false", false;
        static_cast<Behaviour*>(component)->setEnabled(value.get<bool>());
        return true;
    }
    // Checked before the field is touched, so a refused write changes nothing.
    if (readOnly) return error = type->name + "." + name + " is read-only", false;
    SceneRefs ctx(world);
    return field->read(*component, value, ctx, error);
}

// A component without type information gives an empty list, so listFields passes over it.
std::vector<FieldSlot> slotsOf(Component& component) {
    std::vector<FieldSlot> out;
    const TypeInfo* t = component.typeInfo();
    if (!t) return out;
    if (component.isBehaviour()) out.push_back({&component, t, nullptr, "enabled", "bool", false});
    for (auto& f : t->fields)
        out.push_back({&component, t, &f, f.name, f.kind, f.readOnly});
    return out;
}

std::vector<FieldSlot> listFields(GameObject& object) {
    std::vector<FieldSlot> out;
    for (auto& c : object.components()) {
        auto slots = slotsOf(*c);
        out.insert(out.end(), slots.begin(), slots.end());
    }
    return out;
}

bool findField(GameObject& object, std::string_view typeName, std::string_view name, FieldSlot& out,
               std::string& error) {
    Component* c = object.getComponentByName(typeName);
    if (!c) return error = "object '" + object.path() + "' has no " + std::string(typeName), false;
    // The first match wins, and "enabled" is listed first, so on a behaviour it hides a registered
    // field of the same name.
    for (auto& s : slotsOf(*c))
        if (s.name == name) return out = s, true;
    return error = std::string(typeName) + " has no field '" + std::string(name) + "'", false;
}

std::string slotPath(const FieldSlot& slot) {
    return slot.component->gameObject().path() + "/" + slot.type->name + "." + slot.name;
}

} // namespace eng
