#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

bool Button::invoke(GameObject& object, const std::string& operation, int argument, std::string* error) {
    size_t dot = operation.find('.');
    if (dot == std::string::npos) {
        if (error) *error = "operation '" + operation + "' is not Type.Operation";
        return false;
    }
    // Splits at the first dot only: "A.B.C" gives type "A" and operation "B.C".
    std::string type = operation.substr(0, dot), op = operation.substr(dot + 1);
    Component* c = object.getComponentByName(type);
    const OperationInfo* info = c ? c->typeInfo()->operation(op) : nullptr;
    if (!info) {
        if (error) *error = "object '" + object.path() + "' has no operation " + operation;
        return false;
    }
    info->call(*c, argument);
    return true;
}

bool Button::click(std::string* error) {
    if (!visible() || !interactable) {
        if (error) *error = "button '" + gameObject().path() + "' is not clickable now";
        return false;
    }
    world().events().raise(ButtonPressed{&gameObject()});
    if (operation.empty()) return true;
    GameObject* t = target ? target.get() : &gameObject();
    if (!t) {
        if (error) *error = "button '" + gameObject().path() + "' has lost its target";
        return false;
    }
    if (!invoke(*t, operation, argument, error)) return false;
    for (const std::string& also : alsoCalls)
        if (!invoke(*t, also, 0, error)) return false;
    return true;
}

} // namespace eng
