/*
 * Keeps the upgrade screen's scene references beside its copies of saved data. Pictures, labels
 * and flags come in sets of four ordered chest, arm, legs, sword, and shopItemNumber picks one
 * place in every set. The flags and balance are reread each frame, so a value set on them from
 * outside lasts only until the next frame.
 */
#pragma once
// The new upgrade screen: a carousel of the four one-time pieces moved with left and right buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class NewUpgradeScript : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> coinText;
    int coinNumber = 0;
    eng::Ref<eng::Text> CostText;
    eng::Ref<eng::GameObject> Buy_Active, Buy_Deactive;
    eng::Ref<eng::Image> Chest, Arm, Legs, Sword;
    eng::Ref<eng::Image> PreviousChest, PreviousArm, PreviousLegs, PreviousSword;
    eng::Ref<eng::Image> NextChest, NextArm, NextLegs, NextSword;
    int shopItemNumber = 0;
    // Switched off once, in start.
    eng::Ref<eng::GameObject> ToBeDisabled1, ToBeDisabled2;
    std::string ChestCost, ArmCost, LegsCost, SwordCost;
    // 1 means owned, and any other value means still for sale.
    int ChestUpgraded = 0, ArmUpgraded = 0, legUpgraded = 0, SwordUpgraded = 0;

    void created() override;
    void start() override;
    void frame() override;
    void Buy();
    void LeftMove();
    void RightMove();

    static void describe(eng::TypeBuilder<NewUpgradeScript>& t);

  private:
    void readFlags();
    int* flag(int piece);
};

} // namespace game
