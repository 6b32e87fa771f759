#pragma once
// The soldier wake-up areas of level 1: when the heroine enters, two soldiers are sent at her.
// Each area acts on entries 0 and 1 of its array, in that order, on every entry; a soldier that
// has already been removed from the scene is skipped.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class GM;

using SoldierPair = std::array<eng::Ref<eng::GameObject>, 2>;

namespace soldier_wake {
/// A good soldier: "CanJog" raised first when `jog`, then `ifAttcked` and `EnemyFollowPlayer`.
void good(const SoldierPair& soldiers, bool jog);
/// A bad soldier: `HasAttacked` and "CanWalk".
void bad(const SoldierPair& soldiers);
} // namespace soldier_wake

class GoodSoldierArea : public eng::Behaviour {
  public:
    SoldierPair Enemies1;
    SoldierPair Enemies2;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<GoodSoldierArea>& t) {
        t.field("Enemies1", &GoodSoldierArea::Enemies1).field("Enemies2", &GoodSoldierArea::Enemies2);
    }
};

class BadSoldierArea : public eng::Behaviour {
  public:
    SoldierPair Enemies1;
    SoldierPair Enemies2;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<BadSoldierArea>& t) {
        t.field("Enemies1", &BadSoldierArea::Enemies1).field("Enemies2", &BadSoldierArea::Enemies2);
    }
};

/// Sends the side the heroine fought: the good soldiers (`Enemies1`) for a "Bad Hero", the bad
/// ones (`Enemies2`) otherwise, also before any side is chosen.
class Area1Script : public eng::Behaviour {
  public:
    SoldierPair Enemies1;
    SoldierPair Enemies2;
    eng::Ref<eng::GameObject> gameManager;
    eng::Ref<GM> gm;
    void start() override;
    void onEnter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Area1Script>& t);
};

} // namespace game
