#include "game/levels/level7/GMLevel7.h"

#include "engine/core/Time.h"
#include "game/levels/LevelSteps.h"

namespace game {

// Both numbers are also described fields; whatever they held before is overwritten here.
void GMLevel7::start() {
    timeCurrent = 0;
    TimeInterval = 2;
    BScript = steps::panelOn(ButtonScriptGameObject);
}

void GMLevel7::frame() {
    steps::followPanelPause(*this, BScript);
    // The physics step's length, not the frame's: the same amount every frame, paused or not.
    timeCurrent += time().fixedDeltaTime * StepShare;
    if (timeCurrent >= FountainOnAt) steps::setActive(HealthFountain, true);
    // Tested after the switch-on, so when both limits are reached in one frame the fountain ends
    // up off.
    if (timeCurrent >= CycleEnd) {
        steps::setActive(HealthFountain, false);
        timeCurrent = 0;
    }
}

void GMLevel7::describe(eng::TypeBuilder<GMLevel7>& t) {
    t.field("HealthFountain", &GMLevel7::HealthFountain)
        .field("ButtonScriptGameObject", &GMLevel7::ButtonScriptGameObject)
        .field("timeCurrent", &GMLevel7::timeCurrent)
        .field("TimeInterval", &GMLevel7::TimeInterval);
    t.prop("BScript", [](const GMLevel7& m) { return m.BScript.get() != nullptr; });
}

} // namespace game
