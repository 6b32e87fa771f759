/*
 * Writes the time scale on every call, replacing any value set elsewhere.
 */
#include "game/levels/level6/PanelPause.h"

#include "engine/core/Time.h"

namespace game {

void followPanelPause(eng::Behaviour& manager, const eng::Ref<ButtonsScript>& panel) {
    manager.time().timeScale = panel && panel->OnPause ? 0.0f : 1.0f;
}

} // namespace game
