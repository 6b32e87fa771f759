#pragma once
// The death screen controller.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class ResetKatiya : public eng::Behaviour {
public:
    /// Whether the heroine was revived (false at program start); read while she is in "Death".
    static bool Revived;

    static void describe(eng::TypeBuilder<ResetKatiya>& t) {}
};

} // namespace game
