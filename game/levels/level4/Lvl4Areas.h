#pragma once
// Level 4's wake-up triggers: when the heroine enters, the first soldiers of the area's list stop
// patrolling and come for her. No once-only guard: entering again sets the same flags again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/enemies/WaypointSoldiers.h"

namespace game {

struct WakeAreaRule {
    /// Entries of `Soldiers` woken.
    int woken;
    /// Size of `Soldiers` before the designer fills it.
    int listSize;
};

namespace wake_rules {
//                                     woken  list
inline constexpr WakeAreaRule Lvl4Area1{3, 3};
inline constexpr WakeAreaRule Lvl4Area2{4, 4};
inline constexpr WakeAreaRule Lvl4Area3{3, 3};
inline constexpr WakeAreaRule Lvl4Area4{4, 4};
inline constexpr WakeAreaRule Lvl4Area5{2, 2};
} // namespace wake_rules

/// Sets `HasAttacked` on the first `count` soldiers of `soldiers`; a soldier already gone (or a
/// slot left empty) is skipped and the others are still woken.
void wakeSoldiers(const std::vector<eng::Ref<eng::GameObject>>& soldiers, int count,
                  eng::Ref<Enemy2AI>& scratch);

class Lvl4WakeArea : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> Soldiers;
    eng::Ref<Enemy2AI> soldierai;

    explicit Lvl4WakeArea(const WakeAreaRule& rule) : Soldiers(rule.listSize), rule_(rule) {}
    void onEnter(eng::Collider& other) override;

  protected:
    template <class T> static void describeShared(eng::TypeBuilder<T>& t) {
        t.field("Soldiers", &T::Soldiers);
    }

  private:
    const WakeAreaRule& rule_;
};

class Lvl4Area1 : public Lvl4WakeArea {
  public:
    Lvl4Area1() : Lvl4WakeArea(wake_rules::Lvl4Area1) {}
    static void describe(eng::TypeBuilder<Lvl4Area1>& t) { describeShared(t); }
};

class Lvl4Area2 : public Lvl4WakeArea {
  public:
    Lvl4Area2() : Lvl4WakeArea(wake_rules::Lvl4Area2) {}
    static void describe(eng::TypeBuilder<Lvl4Area2>& t) { describeShared(t); }
};

class Lvl4Area3 : public Lvl4WakeArea {
  public:
    Lvl4Area3() : Lvl4WakeArea(wake_rules::Lvl4Area3) {}
    static void describe(eng::TypeBuilder<Lvl4Area3>& t) { describeShared(t); }
};

class Lvl4Area4 : public Lvl4WakeArea {
  public:
    Lvl4Area4() : Lvl4WakeArea(wake_rules::Lvl4Area4) {}
    static void describe(eng::TypeBuilder<Lvl4Area4>& t) { describeShared(t); }
};

class Lvl4Area5 : public Lvl4WakeArea {
  public:
    Lvl4Area5() : Lvl4WakeArea(wake_rules::Lvl4Area5) {}
    static void describe(eng::TypeBuilder<Lvl4Area5>& t) { describeShared(t); }
};

} // namespace game
