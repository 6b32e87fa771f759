#pragma once
// Level 3's areas: while the heroine is inside, their soldiers (and for the second, Dazbog and
// his men) chase her. The members differ in their default list sizes and in what the second adds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "game/enemies/WaypointSoldiers.h"

namespace game {

/// Default list sizes: { GoodEnemy, badEnemy }.
namespace trigger_area_sizes {
inline constexpr int PlayerTriggerArea2[2] = {2, 2};
inline constexpr int PlayerTriggerArea3[2] = {1, 1};
inline constexpr int PlayerTriggerArea4[2] = {2, 2};
inline constexpr int PlayerTriggerArea5[2] = {1, 1};
} // namespace trigger_area_sizes

class SoldierTriggerArea : public eng::Behaviour {
  public:
    std::vector<eng::Ref<Good_SoldierAI>> GoodEnemy;
    std::vector<eng::Ref<Enemy2AI>> badEnemy;

    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

  protected:
    SoldierTriggerArea(const int (&sizes)[2])
        : GoodEnemy(static_cast<size_t>(sizes[0])), badEnemy(static_cast<size_t>(sizes[1])) {}
    virtual void engage(bool on);
    template <class T> static void describeArea(eng::TypeBuilder<T>& t) {
        t.field("GoodEnemy", &T::GoodEnemy).field("badEnemy", &T::badEnemy);
    }
};

class PlayerTriggerArea2 : public SoldierTriggerArea {
  public:
    eng::Ref<eng::GameObject> Dazbog;
    /// Census of "EnemyLevel2" (Dazbog's men), taken every frame.
    std::vector<eng::Ref<eng::GameObject>> DazbogSoldier = std::vector<eng::Ref<eng::GameObject>>(10);

    PlayerTriggerArea2() : SoldierTriggerArea(trigger_area_sizes::PlayerTriggerArea2) {}
    void frame() override;
    static void describe(eng::TypeBuilder<PlayerTriggerArea2>& t);

  protected:
    void engage(bool on) override;
};

class PlayerTriggerArea3 : public SoldierTriggerArea {
  public:
    PlayerTriggerArea3() : SoldierTriggerArea(trigger_area_sizes::PlayerTriggerArea3) {}
    static void describe(eng::TypeBuilder<PlayerTriggerArea3>& t) { describeArea(t); }
};

class PlayerTriggerArea4 : public SoldierTriggerArea {
  public:
    PlayerTriggerArea4() : SoldierTriggerArea(trigger_area_sizes::PlayerTriggerArea4) {}
    static void describe(eng::TypeBuilder<PlayerTriggerArea4>& t) { describeArea(t); }
};

class PlayerTriggerArea5 : public SoldierTriggerArea {
  public:
    PlayerTriggerArea5() : SoldierTriggerArea(trigger_area_sizes::PlayerTriggerArea5) {}
    static void describe(eng::TypeBuilder<PlayerTriggerArea5>& t) { describeArea(t); }
};

} // namespace game
