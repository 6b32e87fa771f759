#pragma once
// Starts the opening tour of level 1.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class StartTour : public eng::Behaviour {
public:
    /// True while the opening tour runs.
    static bool IsRunning;

    static void describe(eng::TypeBuilder<StartTour>& t) {}
};

} // namespace game
