#pragma once
// Level 8's manager.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class GMLevel8 : public eng::Behaviour {
public:
    /// Set once the final cinematic should play; never set back to false.
    static bool PlayCinematic2;

    static void describe(eng::TypeBuilder<GMLevel8>& t) {}
};

} // namespace game
