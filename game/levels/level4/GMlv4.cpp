#include "game/levels/level4/GMlv4.h"

#include "game/levels/LevelSteps.h"
#include "game/levels/level4/ZahakCinematicLevel_2.h"

namespace game {

void GMlv4::start() {
    Bscripts = steps::panelOn(ButtonScriptsGameobject);
}

void GMlv4::frame() {
    steps::barriersPauseCensus(*this, manager_rules::GMlv4, Enemies, Bscripts, Barrier1, Barrier2);
    if (!Enemies.empty()) return;
    // Repeated every frame while the level stays clear; the cinematic starts its chain once.
    steps::setActive(ZakCam2, true);
    // Looked up again each frame, so Zahak may be assigned after start.
    if (eng::GameObject* z = Zahak.get()) ZahakCinematic2 = z->getComponent<ZahakCinematicLevel_2>();
    if (ZahakCinematicLevel_2* c = ZahakCinematic2.get()) c->setEnabled(true);
}

void GMlv4::describe(eng::TypeBuilder<GMlv4>& t) {
    t.field("Enemies", &GMlv4::Enemies).field("ButtonScriptsGameobject", &GMlv4::ButtonScriptsGameobject);
    t.field("Zahak", &GMlv4::Zahak).field("ZakCam2", &GMlv4::ZakCam2);
    t.field("Barrier1", &GMlv4::Barrier1)
        .field("Barrier2", &GMlv4::Barrier2)
        .field("Barrier3", &GMlv4::Barrier3);
    t.prop("count", [](const GMlv4& m) { return m.Enemies.size(); });
}

} // namespace game
