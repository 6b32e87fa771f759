#pragma once
// Makes the button on its object one that is held down: pressing it runs the button's operation,
// letting go runs `release` on the same target. A held button that leaves the screen (hidden
// with its layer, switched off, removed) lets go by itself, so a dialogue, a tour or a menu that
// hides the controls never leaves one held behind it, and a finger or key lifted while it was
// hidden finds nothing left to let go.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

class Button;

class HeldButton : public Behaviour {
  public:
    /// "Type.Operation" called on the button's target when the press ends.
    std::string release;

    /// Presses the button on this object and keeps it held; false (with a message) when it
    /// cannot be clicked now.
    bool hold(std::string* error = nullptr);
    /// Ends the press: `release` runs once; nothing when it is not held.
    void letGo();
    bool held() const { return held_; }

    void frame() override;
    void onDisabled() override { letGo(); }

    static void describe(TypeBuilder<HeldButton>& t) {
        t.field("release", &HeldButton::release);
        t.prop("held", [](const HeldButton& h) { return h.held_; });
    }

  private:
    Button* button() const;
    bool held_ = false;
};

} // namespace eng
