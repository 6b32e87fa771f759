#pragma once
// What the level-4 and level-5 managers share: barriers that open on the previous frame's enemy
// count, the pause flag turned into the time scale, and the census of "Enemy" objects. Each
// member's numbers stand in one table below.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class ButtonsScript;

struct BarrierManagerRule {
    /// Entries of `Enemies` before the first census, so no barrier opens in the first frame.
    int startingCount;
    /// `Barrier1` opens once the count is at most this, `Barrier2` once at most the second.
    int barrier1At;
    int barrier2At;
};

namespace manager_rules {
//                                        start  barrier1  barrier2
inline constexpr BarrierManagerRule GMlv4{20, 14, 5};
inline constexpr BarrierManagerRule GMLevel5{16, 9, 0};
} // namespace manager_rules

namespace manager_steps {

/// Steps 1 to 3 of both managers: barriers from the stored count, time scale, new census.
void barriersPauseCensus(eng::Behaviour& self, const BarrierManagerRule& rule,
                         std::vector<eng::Ref<eng::GameObject>>& enemies,
                         const eng::Ref<ButtonsScript>& panel, const eng::Ref<eng::GameObject>& barrier1,
                         const eng::Ref<eng::GameObject>& barrier2);

/// The button panel on the designer's object, or null.
ButtonsScript* panelOn(const eng::Ref<eng::GameObject>& holder);

} // namespace manager_steps
} // namespace game
