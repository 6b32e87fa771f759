#pragma once
// Level 4's manager: opens two barriers as the soldiers fall and starts the closing cinematic
// once no enemy is left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/levels/LevelSteps.h"
#include "game/menus/ButtonsScript.h"

namespace game {

class ZahakCinematicLevel_2;

class GMlv4 : public eng::Behaviour {
  public:
    /// Last frame's "Enemy" objects; the empty entries stand for the count before the first census.
    std::vector<eng::Ref<eng::GameObject>> Enemies =
        std::vector<eng::Ref<eng::GameObject>>(manager_rules::GMlv4.startingCount);
    eng::Ref<eng::GameObject> ButtonScriptsGameobject;
    eng::Ref<ButtonsScript> Bscripts;
    eng::Ref<eng::GameObject> Zahak;
    eng::Ref<ZahakCinematicLevel_2> ZahakCinematic2;
    eng::Ref<eng::GameObject> ZakCam2;
    eng::Ref<eng::GameObject> Barrier1;
    eng::Ref<eng::GameObject> Barrier2;
    /// For the designer only; the manager leaves it alone.
    eng::Ref<eng::GameObject> Barrier3;

    void start() override;
    void frame() override;
    static void describe(eng::TypeBuilder<GMlv4>& t);
};

} // namespace game
