#pragma once
// Level 1's manager: the side the heroine picks by fighting, the barriers that open as sides and
// bosses fall, the second dialogue, the end of the level, and the pause.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

class ButtonsScript;

class GM : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> GoodEnemy;
    std::vector<eng::Ref<eng::GameObject>> BadEnemy;
    int CountGoodEnemy = 0;
    int CountBadEnemy = 0;
    int InitalbadEnemy = 0;
    int BadEnemyDifference = 0;
    int GoodEnemyDifference = 0;
    int InitialgoodEnemy = 0;
    eng::Ref<eng::GameObject> FlowChart2_1;
    eng::Ref<eng::GameObject> FlowChart2_2;
    eng::Ref<eng::GameObject> FlowChart5;
    eng::Ref<eng::GameObject> FlinnsBarrier;
    eng::Ref<eng::GameObject> StageBarrier;
    eng::Ref<ButtonsScript> BScript;
    eng::Ref<eng::GameObject> ButtonScriptGameObject;
    eng::Ref<eng::GameObject> Barrier1;
    eng::Ref<eng::GameObject> Barrier2;
    eng::Ref<eng::GameObject> PlayerController;
    std::string HeroType;
    std::string VillainType;

    void CheckBiluStatus();
    void CheckFlinStatus();
    void CheckEnemyNumber();
    void EnemyNavigation();

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GM>& t);

  private:
    void chooseSide();
    /// The side she fights is down to one soldier or none (read from the last census).
    bool villainNearlyGone() const;
};

} // namespace game
