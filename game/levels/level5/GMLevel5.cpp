#include "game/levels/level5/GMLevel5.h"

namespace game {

void GMLevel5::start() {
    Bscripts = steps::panelOn(ButtonScriptsGameobject);
}

void GMLevel5::frame() {
    steps::barriersPauseCensus(*this, manager_rules::GMLevel5, Enemies, Bscripts, Barrier1, Barrier2);
}

void GMLevel5::describe(eng::TypeBuilder<GMLevel5>& t) {
    t.field("Enemies", &GMLevel5::Enemies)
        .field("ButtonScriptsGameobject", &GMLevel5::ButtonScriptsGameobject);
    t.field("Barrier1", &GMLevel5::Barrier1)
        .field("Barrier2", &GMLevel5::Barrier2)
        .field("Barrier3", &GMLevel5::Barrier3);
    t.prop("count", [](const GMLevel5& m) { return m.Enemies.size(); });
}

} // namespace game
