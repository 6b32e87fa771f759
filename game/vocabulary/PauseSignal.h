#pragma once
// The level's pause, as behaviours below the menus read it. The in-level button panel
// (ButtonsScript) holds it; a boss asks it without knowing the panel.
#include "engine/core/Component.h"

namespace game {

class PauseSignal : public eng::Behaviour {
  public:
    /// True while the game is paused.
    virtual bool paused() const = 0;
};

} // namespace game
