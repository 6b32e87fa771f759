#include "game/levels/level4/ZahakCinematicLevel_2.h"

#include "engine/core/World.h"
#include "game/levels/LevelSteps.h"

namespace game {

void ZahakCinematicLevel_2::start() {
    hideUnlessHeroine(*this, Dis1);
    hideUnlessHeroine(*this, Dis2);
    hideUnlessHeroine(*this, Dis3);
    steps::setActive(Cam2, true);
    Anim = gameObject().getComponent<eng::Animator>();
    // The copy takes the mark's position but not its rotation; with no mark set, none is made.
    if (eng::GameObject* mark = PlayerPos.get())
        PP = world().instantiate(PlayerPrefab, mark->position(), eng::Quat{});
}

void ZahakCinematicLevel_2::hideHeroine() {
    hideUnlessHeroine(*this, PP);
}

void ZahakCinematicLevel_2::describe(eng::TypeBuilder<ZahakCinematicLevel_2>& t) {
    t.field("Dis1", &ZahakCinematicLevel_2::Dis1).field("Dis2", &ZahakCinematicLevel_2::Dis2);
    t.field("Dis3", &ZahakCinematicLevel_2::Dis3).field("PlayerPrefab", &ZahakCinematicLevel_2::PlayerPrefab);
    describeShared(t);
    t.prop("PP", [](const ZahakCinematicLevel_2& c) { return c.PP ? c.PP->path() : std::string(); });
}

} // namespace game
