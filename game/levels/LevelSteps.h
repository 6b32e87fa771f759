#pragma once
// Steps every level's scripts share: switching designer-set objects, the census by tag, the
// pause rule, the button panel lookup, placing a character on a mark and telling the heroine.
// Each tolerates an unset or vanished reference.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavAgent.h"

namespace eng {
class Collider;
class Scene;
} // namespace eng

namespace game {

class ButtonsScript;
class PlayerAttributes;

namespace steps {

/// Activates or deactivates an object; nothing when it is unset or gone.
void setActive(const eng::Ref<eng::GameObject>& object, bool on);

/// Every active object with the tag, in the scene's order.
std::vector<eng::Ref<eng::GameObject>> census(const eng::Scene& scene, const char* tag);

/// The button panel on the designer's object, or null.
ButtonsScript* panelOn(const eng::Ref<eng::GameObject>& holder);

/// The pause rule of every level manager: time scale 0 while the panel's `OnPause` is set,
/// else 1 (also when no panel is linked).
void followPanelPause(eng::Behaviour& manager, const eng::Ref<ButtonsScript>& panel);

/// Puts `who` at the mark, through its agent when it walks the mesh. Nothing when either is unset.
void placeAt(eng::GameObject* who, const eng::Ref<eng::GameObject>& mark);
/// Sends the agent to the mark; nothing when either is unset or the agent is off.
void walkTo(const eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::GameObject>& mark);

/// The collider belongs to the heroine (tag "Player").
bool isHeroine(const eng::Collider& other);

/// The rule that shows the play layer in a level with a tour and dialogues: shown exactly while
/// no tour, dialogue, pause or death screen holds the screen. Run after every other behaviour, so
/// nothing within a frame shows the layer that this then hides.
void playLayerRule(const eng::Ref<eng::GameObject>& layer, const eng::Scene& scene,
                   const ButtonsScript* panel, const PlayerAttributes* heroine, bool tourRunning);

} // namespace steps

/// The numbers of a manager whose two barriers open on the previous frame's enemy count.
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

namespace steps {

/// The level-4 and level-5 managers' frame: barriers from the stored count, the pause rule,
/// then a new census of "Enemy" objects.
void barriersPauseCensus(eng::Behaviour& self, const BarrierManagerRule& rule,
                         std::vector<eng::Ref<eng::GameObject>>& enemies,
                         const eng::Ref<ButtonsScript>& panel, const eng::Ref<eng::GameObject>& barrier1,
                         const eng::Ref<eng::GameObject>& barrier2);

} // namespace steps
} // namespace game
