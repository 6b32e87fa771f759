#include "game/levels/level6/GMLevel6.h"

#include "game/levels/LevelSteps.h"

namespace game {

namespace {
void deactivate(const eng::Ref<eng::GameObject>& o) {
    steps::setActive(o, false);
}
} // namespace

void GMLevel6::start() {
    BScript = steps::panelOn(ButtonScriptGameObject);
}

void GMLevel6::frame() {
    EnemiesCount = EnemiesKilledCount;
    steps::followPanelPause(*this, BScript);
    // Barriers open in order and are never closed again: the count only rises.
    const int c = EnemiesKilledCount;
    // The early returns need the thresholds in rising order. At a count of 25, barriers 1 and 2
    // are switched off and the method stops before Barrier3At, which is 31.
    if (c < Barrier1At) return;
    deactivate(Barrier1);
    if (c < Barrier2At) return;
    deactivate(Barrier2);
    if (c < Barrier3At) return;
    deactivate(Barrier3);
    if (c >= PortalAt) steps::setActive(NextLevelPortal, true);
}

void GMLevel6::describe(eng::TypeBuilder<GMLevel6>& t) {
    t.field("EnemiesCount", &GMLevel6::EnemiesCount)
        .field("Barrier1", &GMLevel6::Barrier1)
        .field("Barrier2", &GMLevel6::Barrier2)
        .field("Barrier3", &GMLevel6::Barrier3)
        .field("NextLevelPortal", &GMLevel6::NextLevelPortal)
        .field("ButtonScriptGameObject", &GMLevel6::ButtonScriptGameObject);
    t.prop("BScript", [](const GMLevel6& m) { return m.BScript.get() != nullptr; });
}

} // namespace game
