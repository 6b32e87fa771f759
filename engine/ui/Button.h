#pragma once
// A button calls one operation of a component when clicked: "Type.Operation" on its target
// object (itself when no target is set), with an integer argument when the operation takes one.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace eng {

class Button : public Widget {
  public:
    bool interactable = true;
    Ref<GameObject> target;
    /// "ButtonsScript.ResetButton"
    std::string operation;
    int argument = 0;
    /// Further "Type.Operation"s called on the same target after `operation`, in order, without
    /// argument: one press with several handlers (an advert that also revives).
    std::vector<std::string> alsoCalls;
    std::string label;
    /// A keyboard key that also clicks it while it is on screen ("Escape"); none by default.
    std::string key;
    Color color{0.2f, 0.2f, 0.25f, 0.9f};

    /// Calls the bound operation when the button is visible and interactable, and tells the
    /// world's events (ButtonPressed) that it went through.
    /// Returns false (with a message) when the binding cannot be called.
    bool click(std::string* error = nullptr);
    /// Calls `operation` ("Type.Op") on `object` whatever button asks; for scenarios and tools.
    static bool invoke(GameObject& object, const std::string& operation, int argument, std::string* error);

    static void describe(TypeBuilder<Button>& t) {
        describeWidget(t);
        t.field("interactable", &Button::interactable).field("target", &Button::target);
        t.field("operation", &Button::operation).field("argument", &Button::argument);
        t.field("alsoCalls", &Button::alsoCalls);
        t.field("label", &Button::label).field("key", &Button::key).field("color", &Button::color);
    }
};

} // namespace eng
