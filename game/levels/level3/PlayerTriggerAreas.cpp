/*
 * Passes the heroine's entry and exit on to the soldiers' AI flags. The handlers call the virtual
 * engage, so the second area can add Dazbog and his men without handlers of its own.
 */
#include "game/levels/level3/PlayerTriggerAreas.h"

#include "engine/core/Scene.h"
#include "game/enemies/ChasingBosses.h"
#include "game/enemies/SquadSoldiers.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/levels/LevelSteps.h"
#include "game/vocabulary/Tags.h"

namespace game {

void SoldierTriggerArea::onEnter(eng::Collider& other) {
    if (steps::isHeroine(other)) engage(true);
}

void SoldierTriggerArea::onLeave(eng::Collider& other) {
    if (steps::isHeroine(other)) engage(false);
}

void SoldierTriggerArea::engage(bool on) {
    // Killed soldiers' entries read empty once their objects are gone: skip them.
    for (auto& s : GoodEnemy)
        if (s) s->ifAttcked = on;
    for (auto& s : badEnemy)
        if (s) s->HasAttacked = on;
}

void PlayerTriggerArea2::frame() {
    // Rebuilt from nothing each frame, so men who have gone drop out and new ones join before the
    // next crossing.
    DazbogSoldier.clear();
    for (eng::GameObject* o : scene().findAllWithTag(tags::EnemyLevel2))
        DazbogSoldier.emplace_back(o);
}

// Flags are written only when she crosses the edge, using the latest census; the base call then
// handles the two lists that all areas have.
void PlayerTriggerArea2::engage(bool on) {
    if (Dazbog)
        if (auto* ai = Dazbog->getComponent<DazbogAI>()) ai->CanChase = on;
    for (auto& o : DazbogSoldier)
        if (o)
            if (auto* s = o->getComponent<Dazbog_Soldiers>()) s->AttackRodaz = on;
    SoldierTriggerArea::engage(on);
}

void PlayerTriggerArea2::describe(eng::TypeBuilder<PlayerTriggerArea2>& t) {
    t.field("Dazbog", &PlayerTriggerArea2::Dazbog);
    t.field("DazbogSoldier", &PlayerTriggerArea2::DazbogSoldier);
    describeArea(t);
}

} // namespace game
