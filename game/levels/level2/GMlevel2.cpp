/*
 * Runs level 2 by counting tagged objects each frame and opening barriers as the counts fall.
 * census() refreshes the four lists and their sizes, and frame() then tests those sizes, so
 * decisions rest on the current scene. Clearing the EnemyLevel2 group also starts the Dazbog
 * cinematic and queues the camera's return. Barriers are only ever switched off here.
 */
#include "game/levels/level2/GMlevel2.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level2/DazbogCinematioc.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Tags.h"

namespace game {

namespace {
void deactivate(const eng::Ref<eng::GameObject>& o) {
    steps::setActive(o, false);
}
} // namespace

void GMlevel2::start() {
    BScript = steps::panelOn(ButtonScriptGameobject);
    if (Dazbog) Dcinema = Dazbog->getComponent<DazbogCinematioc>();
    census();
}

// Lists are rebuilt rather than edited, so x, y, z and a cannot drift from what the scene holds.
void GMlevel2::census() {
    DazbogObject = steps::census(scene(), tags::Dazbog);
    EnemyObject = steps::census(scene(), tags::EnemyLevel2);
    vulcanObject = steps::census(scene(), tags::Vulkan);
    GeopardoObject = steps::census(scene(), tags::Geopardo);
    x = static_cast<int>(EnemyObject.size());
    y = static_cast<int>(vulcanObject.size());
    z = static_cast<int>(GeopardoObject.size());
    a = static_cast<int>(DazbogObject.size());
}

void GMlevel2::frame() {
    steps::followPanelPause(*this, BScript);
    if (Flowchart2 && Flowchart2->GetBooleanVariable("FlowChart2Ended") && Transitionscreen)
        Transitionscreen->setActive(true);
    census();
    // Barrier3 depends on y alone and sits outside the x chain, so it can open before or after the
    // others.
    if (y <= 0) deactivate(Barrier3);
    // The tests are nested, so a later barrier is considered only when the earlier limits are met
    // too. One large drop in x can open several in the same frame.
    if (x <= Barrier1At) {
        deactivate(Barrier1);
        if (x <= Barrier2At) {
            deactivate(Barrier2);
            if (x <= Barrier4At) {
                // Only Barrier4 waits for z. At this depth, x = 0 with z = 1 leaves it closed, yet
                // the cinematic still starts.
                if (z <= 0) deactivate(Barrier4);
                // Called every frame while Dazbog stands; his object goes 4 s after the first call.
                if (x <= 0 && scene().findWithTag(tags::Dazbog)) {
                    if (Dcinema) Dcinema->StartCinematic();
                    // The camera return is queued even when Dcinema is null, and again on each
                    // frame that gets here; repeated calls just set the same two camera states.
                    after(CameraReturn, [this] { ResetCamera(); });
                }
            }
        }
    }
    // Uses this frame's count, so the stage opens at the first census that no longer finds Dazbog.
    if (a <= 0) deactivate(StageBarrier);
}

void GMlevel2::ResetCamera() {
    deactivate(DazbogCamera);
    steps::setActive(KatCamera, true);
}

void GMlevel2::describe(eng::TypeBuilder<GMlevel2>& t) {
    t.field("Flowchart2", &GMlevel2::Flowchart2);
    t.field("EnemyObject", &GMlevel2::EnemyObject).field("vulcanObject", &GMlevel2::vulcanObject);
    t.field("GeopardoObject", &GMlevel2::GeopardoObject).field("DazbogObject", &GMlevel2::DazbogObject);
    t.field("Barrier1", &GMlevel2::Barrier1).field("Barrier2", &GMlevel2::Barrier2);
    t.field("Barrier3", &GMlevel2::Barrier3).field("Barrier4", &GMlevel2::Barrier4);
    t.field("StageBarrier", &GMlevel2::StageBarrier);
    t.field("Dcinema", &GMlevel2::Dcinema).field("Dazbog", &GMlevel2::Dazbog);
    t.field("DazbogCamera", &GMlevel2::DazbogCamera).field("KatCamera", &GMlevel2::KatCamera);
    t.field("Transitionscreen", &GMlevel2::Transitionscreen);
    t.field("BScript", &GMlevel2::BScript).field("ButtonScriptGameobject", &GMlevel2::ButtonScriptGameobject);
    t.field("x", &GMlevel2::x).field("y", &GMlevel2::y).field("z", &GMlevel2::z).field("a", &GMlevel2::a);
}

} // namespace game
