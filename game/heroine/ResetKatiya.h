#pragma once
// The death screen: swaps the in-level screen for one that offers a revive for five white gems,
// a revive by advert or giving up; shows the saved coins and gems; ends the level when the
// heroine is gone.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class PlayerMovement;
class PlayerAttributes;

class ResetKatiya : public eng::Behaviour, public shared::ResetKatiya {
  public:
    /// The most recently started death screen; the advert revive acts on it.
    static eng::Ref<ResetKatiya> instance;

    /// What a revive costs in white gems.
    static constexpr int ReviveCost = 5;

    int WhiteGemCount = 0;
    int CoinsCount = 0;
    int YellowGemCount = 0;
    int BlueGemCount = 0;
    eng::Ref<eng::Text> CurrentWG;
    eng::Ref<eng::Text> CurrentCoin;
    eng::Ref<eng::Text> CurrentYG;
    eng::Ref<eng::Text> CurrentBG;
    eng::Ref<eng::GameObject> NormalCanvas;
    eng::Ref<PlayerMovement> PMovement;
    eng::Ref<PlayerAttributes> PAttribute;
    eng::Ref<eng::GameObject> FindPlayer;
    eng::Ref<eng::GameObject> DeathCanvas;
    eng::Ref<eng::Button> Revive;
    eng::Ref<eng::Image> ButtonDeactive;
    eng::Ref<eng::Button> Death;

    /// Revives the heroine with both bars full and spends five white gems; with fewer than five
    /// it does nothing, so a count of gems is never saved below zero.
    void RevivePlayer();
    /// The advert's revive: both bars full, no gems charged and none saved.
    void ReviveByAdvert();
    /// Gives up: the heroine's controller ends the run at its next frame.
    void DiePlayer();

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<ResetKatiya>& t);

  private:
    void revive();
};

} // namespace game
