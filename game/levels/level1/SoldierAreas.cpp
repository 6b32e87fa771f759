#include "game/levels/level1/SoldierAreas.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/enemies/WaypointSoldiers.h"
#include "game/levels/LevelSteps.h"
#include "game/levels/level1/GM.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Tags.h"

namespace game {

using steps::isHeroine;

namespace {
// The soldier's own state machine as its designer linked it, else the first one on the soldier.
void raise(eng::GameObject& soldier, eng::Animator* linked, const char* parameter) {
    // A soldier without an AI component passes null here, so its animator is still found by
    // searching the object and its children.
    eng::Animator* a = linked ? linked : soldier.getComponentInChildren<eng::Animator>();
    if (a) a->setBool(parameter, true);
}
} // namespace

namespace soldier_wake {

void good(const SoldierPair& soldiers, bool jog) {
    for (const auto& s : soldiers) {
        if (!s) continue;
        auto* ai = s->getComponent<Good_SoldierAI>();
        // The animator is raised outside the AI check, so a soldier lacking Good_SoldierAI still
        // gets CanJog.
        if (jog) raise(*s, ai ? ai->anim.get() : nullptr, anim::CanJog);
        if (ai) {
            ai->ifAttcked = true;
            ai->EnemyFollowPlayer();
        }
    }
}

void bad(const SoldierPair& soldiers) {
    for (const auto& s : soldiers) {
        if (!s) continue;
        auto* ai = s->getComponent<Enemy2AI>();
        if (ai) ai->HasAttacked = true;
        raise(*s, ai ? ai->Anim.get() : nullptr, anim::CanWalk);
    }
}

} // namespace soldier_wake

void GoodSoldierArea::onEnter(eng::Collider& other) {
    if (isHeroine(other)) soldier_wake::good(Enemies1, false);
}

void BadSoldierArea::onEnter(eng::Collider& other) {
    if (isHeroine(other)) soldier_wake::bad(Enemies1);
}

void Area1Script::describe(eng::TypeBuilder<Area1Script>& t) {
    t.field("Enemies1", &Area1Script::Enemies1).field("Enemies2", &Area1Script::Enemies2);
    t.field("gameManager", &Area1Script::gameManager);
    t.prop("gm", [](const Area1Script& a) { return eng::objectPath(a.gm ? &a.gm->gameObject() : nullptr); });
}

void Area1Script::start() {
    gm = gameManager ? gameManager->getComponent<GM>() : nullptr;
}

void Area1Script::onEnter(eng::Collider& other) {
    if (!isHeroine(other)) return;
    // HeroType is read at the moment of entry. A missing manager also takes the else branch.
    if (gm && gm->HeroType == "Bad Hero")
        soldier_wake::good(Enemies1, true);
    else
        soldier_wake::bad(Enemies2);
}

} // namespace game
