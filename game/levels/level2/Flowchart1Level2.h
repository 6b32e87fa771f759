#pragma once
// Starts level 2's first dialogue, and decides each frame whether the play layer is shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"

namespace game {

class ButtonsScript;
class PlayerAttributes;

/// Starts the first dialogue when the heroine enters its volume. The play layer is hidden while
/// the tour (its camera is on), a dialogue, the pause or the death screen holds the screen.
class Flowchart1Level2 : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> FF1;
    eng::Ref<eng::GameObject> PlayerController;
    eng::Ref<eng::GameObject> Buttonscript;

    void start() override;
    void frame() override;
    void onEnter(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<Flowchart1Level2>& t) {
        t.field("FF1", &Flowchart1Level2::FF1)
            .field("PlayerController", &Flowchart1Level2::PlayerController)
            .field("Buttonscript", &Flowchart1Level2::Buttonscript);
    }

  private:
    eng::Ref<ButtonsScript> panel_;
    eng::Ref<PlayerAttributes> heroine_;
};

} // namespace game
