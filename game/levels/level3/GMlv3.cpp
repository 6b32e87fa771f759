#include "game/levels/level3/GMlv3.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyHealth.h"
#include "game/levels/LevelSteps.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Tags.h"

namespace game {

// A reinforcement killed and removed reads empty: the shared step skips it.
using steps::setActive;

void GMlv3::start() {
    Bscripts = steps::panelOn(ButtonScriptsGameobject);
    // Without this component Ehealth stays empty and frame brings no reinforcements.
    if (DazHealth) Ehealth = DazHealth->getComponent<EnemyHealth>();
}

void GMlv3::frame() {
    const size_t left = Enemies.size();
    if (left <= Barrier1At) setActive(Barrier1, false);
    if (left <= Barrier2At) setActive(Barrier2, false);
    // Must follow the opening test above, which also holds at zero: Barrier2 is open from four
    // soldiers down to one and closed again at none.
    if (left == 0) setActive(Barrier2, true);
    // Stays active while either Dazbog or a counted soldier remains, and is switched off once both
    // are gone.
    setActive(NextLevelPortal, scene().findWithTag(tags::Dazbog) != nullptr || !Enemies.empty());

    steps::followPanelPause(*this, Bscripts);

    Enemies = steps::census(scene(), tags::Enemy);
    if (Enemies.empty()) {
        setActive(DazCamera, true);
        setActive(Cinematics, true);
    }
    // The comparison is strict and the pairs add up: 400 brings nobody, 399 the first pair, 199
    // both.
    if (Ehealth && Ehealth->Health < FirstPairBelow) {
        setActive(SoldierPrefab3, true);
        setActive(SoldierPrefab4, true);
    }
    if (Ehealth && Ehealth->Health < SecondPairBelow) {
        setActive(SoldierPrefab5, true);
        setActive(SoldierPrefab6, true);
    }
}

void GMlv3::describe(eng::TypeBuilder<GMlv3>& t) {
    t.field("Enemies", &GMlv3::Enemies).field("DazCamera", &GMlv3::DazCamera);
    t.field("Cinematics", &GMlv3::Cinematics).field("DazHealth", &GMlv3::DazHealth);
    t.field("Ehealth", &GMlv3::Ehealth);
    t.field("SoldierPrefab3", &GMlv3::SoldierPrefab3).field("SoldierPrefab4", &GMlv3::SoldierPrefab4);
    t.field("SoldierPrefab5", &GMlv3::SoldierPrefab5).field("SoldierPrefab6", &GMlv3::SoldierPrefab6);
    t.field("Bscripts", &GMlv3::Bscripts).field("ButtonScriptsGameobject", &GMlv3::ButtonScriptsGameobject);
    t.field("NextLevelPortal", &GMlv3::NextLevelPortal);
    t.field("Barrier1", &GMlv3::Barrier1).field("Barrier2", &GMlv3::Barrier2);
    t.prop("census", [](const GMlv3& g) { return static_cast<int>(g.Enemies.size()); });
}

} // namespace game
