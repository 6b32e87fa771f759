#include "engine/ui/HeldButton.h"

#include "engine/ui/Button.h"

namespace eng {

Button* HeldButton::button() const {
    return gameObject().getComponent<Button>();
}

bool HeldButton::hold(std::string* error) {
    Button* b = button();
    if (!b) {
        if (error) *error = "'" + gameObject().path() + "' has no button to hold";
        return false;
    }
    if (!b->click(error)) return false;
    held_ = !release.empty();
    return true;
}

void HeldButton::letGo() {
    if (!held_) return;
    held_ = false;
    Button* b = button();
    if (!b) return;
    GameObject* target = b->target ? b->target.get() : &gameObject();
    if (target) Button::invoke(*target, release, 0, nullptr);
}

void HeldButton::frame() {
    // Switched off without its object going (the object's own going is onDisabled).
    if (held_)
        if (Button* b = button(); !b || !b->visible()) letGo();
}

} // namespace eng
