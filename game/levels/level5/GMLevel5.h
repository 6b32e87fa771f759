#pragma once
// Level 5's manager: opens two barriers as the soldiers fall. Zahak's own death ends the level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/levels/LevelSteps.h"
#include "game/menus/ButtonsScript.h"

namespace game {

class GMLevel5 : public eng::Behaviour {
  public:
    /// Last frame's "Enemy" objects; the empty entries stand for the count before the first census.
    std::vector<eng::Ref<eng::GameObject>> Enemies =
        std::vector<eng::Ref<eng::GameObject>>(manager_rules::GMLevel5.startingCount);
    eng::Ref<eng::GameObject> ButtonScriptsGameobject;
    eng::Ref<ButtonsScript> Bscripts;
    eng::Ref<eng::GameObject> Barrier1;
    eng::Ref<eng::GameObject> Barrier2;
    /// For the designer only; `Level5Area6` closes it.
    eng::Ref<eng::GameObject> Barrier3;

    void start() override;
    void frame() override;
    static void describe(eng::TypeBuilder<GMLevel5>& t);
};

} // namespace game
