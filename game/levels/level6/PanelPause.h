#pragma once
// The pause rule the managers of the last three levels share: the button panel's `OnPause`
// turns into the time scale every frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/menus/ButtonsScript.h"

namespace game {

/// The panel on the designer-linked object, or null.
inline ButtonsScript* findButtonsScript(eng::GameObject* holder) {
    return holder ? holder->getComponent<ButtonsScript>() : nullptr;
}
/// Time scale 0 while the panel's `OnPause` is set, else 1 (also when no panel is linked).
void followPanelPause(eng::Behaviour& manager, const eng::Ref<ButtonsScript>& panel);

} // namespace game
