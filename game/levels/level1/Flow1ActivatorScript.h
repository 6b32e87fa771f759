#pragma once
// Starts the first dialogue when the heroine arrives, and decides each frame whether the
// player's on-screen controls are shown.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class ButtonsScript;
class PlayerAttributes;

class Flow1ActivatorScript : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> FlowChart1;
    eng::Ref<eng::GameObject> PlayerController;
    eng::Ref<eng::GameObject> Buttonscript;
    eng::Ref<ButtonsScript> Bscript;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<Flow1ActivatorScript>& t);

  private:
    /// The heroine's vitals: the controls stay hidden while the death screen is up.
    eng::Ref<PlayerAttributes> heroine_;
};

} // namespace game
