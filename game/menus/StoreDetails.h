#pragma once
// Shows the saved stock and keeps the running coin balance that pickups and the old shop use.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class StoreDetails : public eng::Behaviour, public shared::StoreDetails {
  public:
    eng::Ref<eng::Text> CoinText;
    eng::Ref<eng::Text> HealthText;
    eng::Ref<eng::Text> ManaText;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<StoreDetails>& t) {
        t.field("CoinText", &StoreDetails::CoinText).field("HealthText", &StoreDetails::HealthText);
        t.field("ManaText", &StoreDetails::ManaText);
    }
};

} // namespace game
