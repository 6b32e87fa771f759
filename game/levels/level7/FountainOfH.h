#pragma once
// The healing fountain: while the heroine stands in it, her health bar refills at 0.2 of its
// length per second of game time, counted from her health when she stepped in. Energy is
// never refilled.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "game/heroine/PlayerAttributes.h"

namespace game {

class FountainOfH : public eng::Behaviour {
  public:
    /// Bar fraction per second while she stays.
    static constexpr float RefillPerSecond = 0.2f;

    eng::Ref<eng::GameObject> Player;
    eng::Ref<PlayerAttributes> pAtt;
    /// The fountain's own running health fraction; grows past 1 while she stays.
    float LocalAmountHealth = 0;
    /// Her `Health` copied on entry (not used further).
    float LocalHealth = 0;
    // Declared for the designer; the fountain refills health only.
    eng::Ref<eng::Image> PlayerHealthBar;
    eng::Ref<eng::Image> PlayerEnergyBar;
    float localEnergy = 0;
    float LocalAmountEnergy = 0;

    void start() override;
    void onEnter(eng::Collider& other) override;
    void onStay(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<FountainOfH>& t);
};

} // namespace game
