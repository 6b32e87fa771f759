#pragma once
// Level 6's manager: opens three barriers and shows the portal as the 25-coins picked up in
// "Lvl6" add up. The count is process-wide, so a later visit starts where the last one left off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class GMLevel6 : public eng::Behaviour, public shared::GMLevel6 {
  public:
    /// The counts at which each barrier opens and the portal shows: the soldier totals of
    /// areas 1, 1-3 and 1-5, and one soldier more.
    static constexpr int Barrier1At = 4;
    static constexpr int Barrier2At = 22;
    static constexpr int Barrier3At = 31;
    static constexpr int PortalAt = 32;

    /// A copy of the count, taken each frame.
    int EnemiesCount = 0;
    eng::Ref<eng::GameObject> Barrier1;
    eng::Ref<eng::GameObject> Barrier2;
    eng::Ref<eng::GameObject> Barrier3;
    eng::Ref<eng::GameObject> NextLevelPortal;
    eng::Ref<eng::GameObject> ButtonScriptGameObject;
    eng::Ref<ButtonsScript> BScript;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GMLevel6>& t);
};

} // namespace game
