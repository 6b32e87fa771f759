/*
 * Flips the screen between two groups of objects. At the start the big picture and its two texts
 * are hidden, and pressing the first picture hides the four small ones and reveals that group. The
 * change is one way, as nothing here brings the small pictures back.
 */
#pragma once
// The reward screen: pressing the first reward picture swaps the four pictures for the big one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/menus/MenuWidgets.h"

namespace game {

class RewardScript : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> RewardImage1, RewardImage2, RewardImage3, RewardImage4;
    eng::Ref<eng::GameObject> BigRewardImage1, Text1, NextText1;

    // Leaves the four small pictures in whatever state the scene gave them.
    void start() override {
        ui::setActive(Text1, false);
        ui::setActive(NextText1, false);
        ui::setActive(BigRewardImage1, false);
    }
    // A second press sets the same states again and changes nothing.
    void OnPressedImage1() {
        // The list holds pointers, so the references are not copied.
        for (auto* r : {&RewardImage1, &RewardImage2, &RewardImage3, &RewardImage4})
            ui::setActive(*r, false);
        for (auto* r : {&BigRewardImage1, &Text1, &NextText1})
            ui::setActive(*r, true);
    }

    static void describe(eng::TypeBuilder<RewardScript>& t) {
        using S = RewardScript;
        t.field("RewardImage1", &S::RewardImage1).field("RewardImage2", &S::RewardImage2);
        t.field("RewardImage3", &S::RewardImage3).field("RewardImage4", &S::RewardImage4);
        t.field("BigRewardImage1", &S::BigRewardImage1)
            .field("Text1", &S::Text1)
            .field("NextText1", &S::NextText1);
        t.op("OnPressedImage1", &S::OnPressedImage1);
    }
};

} // namespace game
