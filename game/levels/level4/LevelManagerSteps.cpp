/*
 * Holds the frame steps shared by level managers; they rely on the caller keeping the enemy list
 * between frames.
 */
#include "game/levels/level4/LevelManagerSteps.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/levels/level4/SceneSteps.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Tags.h"

namespace game::manager_steps {

// Null covers both an unset holder and one without the component; barriersPauseCensus then runs
// the game unpaused.
ButtonsScript* panelOn(const eng::Ref<eng::GameObject>& holder) {
    eng::GameObject* o = holder.get();
    return o ? o->getComponent<ButtonsScript>() : nullptr;
}

void barriersPauseCensus(eng::Behaviour& self, const BarrierManagerRule& rule,
                         std::vector<eng::Ref<eng::GameObject>>& enemies,
                         const eng::Ref<ButtonsScript>& panel, const eng::Ref<eng::GameObject>& barrier1,
                         const eng::Ref<eng::GameObject>& barrier2) {
    // The count is last frame's census: a barrier opens one frame after the count falls.
    const int count = static_cast<int>(enemies.size());
    // With limits 14 and 5, fifteen enemies open nothing, fourteen open the first barrier and five
    // open both.
    if (count <= rule.barrier1At) steps::setActive(barrier1, false);
    if (count <= rule.barrier2At) steps::setActive(barrier2, false);
    // Written every frame, so a time scale set elsewhere does not last.
    self.time().timeScale = panel && panel->OnPause ? 0.0f : 1.0f;
    enemies.clear();
    for (eng::GameObject* e : self.scene().findAllWithTag(tags::Enemy))
        enemies.emplace_back(e);
}

} // namespace game::manager_steps
