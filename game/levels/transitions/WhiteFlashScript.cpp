/*
 * Swings a stored alpha between Bottom and Top, with Flash as the direction, and copies it to the
 * image after each change.
 */
#include "game/levels/transitions/WhiteFlashScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void WhiteFlashScript::start() {
    wimage = gameObject().getComponent<eng::Image>();
    if (wimage) Value = wimage->color;
    Flash = true;
}

void WhiteFlashScript::frame() {
    const float step = time().deltaTime * Speed;
    if (Flash) {
        Value.a += step;
        if (wimage) wimage->color = Value;
        // The turn is tested on the stored alpha, which is not limited to 1.
        if (Value.a <= Top) return;
        // Falls through to the descent, so the turning frame adds and then subtracts the same step
        // and ends at the alpha it began with.
        Flash = false;
    }
    Value.a -= step;
    if (wimage) wimage->color = Value;
    if (Value.a < Bottom) Flash = true;
}

void WhiteFlashScript::describe(eng::TypeBuilder<WhiteFlashScript>& t) {
    t.field("wimage", &WhiteFlashScript::wimage).field("Value", &WhiteFlashScript::Value);
    t.field("Flash", &WhiteFlashScript::Flash);
}

} // namespace game
