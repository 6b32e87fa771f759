#pragma once
// Shows the saved stock and keeps the running coin balance that pickups and the old shop use.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class StoreDetails : public eng::Behaviour {
public:
    /// In-memory coin balance: loaded from "Coin" when a StoreDetails starts.
    static int CoinsNumber;

    static void describe(eng::TypeBuilder<StoreDetails>& t) {}
};

} // namespace game
