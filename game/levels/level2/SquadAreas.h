/*
 * Turns the heroine's entry into and exit from a trigger into one flag on each soldier of a squad.
 * The base class holds the list and both handlers, which differ only in the value they pass to
 * engage. A concrete area adds nothing but its squad size, handed to the base constructor, and a
 * describe that exposes the list for its own type.
 */
#pragma once
// Level 2's squad areas: the squad chases the heroine while she is inside the area. The eight
// areas differ only in their squad size.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "game/enemies/SquadSoldiers.h"

namespace game {

namespace squad_sizes {
// These constants share the names of the area classes, so they need a namespace of their own to
// keep from hiding them.
inline constexpr int AreaActivator1Script = 3;
inline constexpr int AreaActivator2Script = 3;
inline constexpr int AreaActivator3 = 4;
inline constexpr int AreaActivator4 = 3;
inline constexpr int AreaActivator5 = 3;
inline constexpr int AreaActivator6 = 5;
inline constexpr int AreaActivator7 = 5;
inline constexpr int AreaActivator8 = 4;
} // namespace squad_sizes

/// What every squad area does with the first `N` entries of its squad.
class SquadArea : public eng::Behaviour {
  public:
    std::vector<eng::Ref<SoldierAI>> Soldiers;

    void onEnter(eng::Collider& other) override;
    void onLeave(eng::Collider& other) override;

  protected:
    // The size is used twice: with 3, Soldiers starts as three empty entries and engage reaches at
    // most the first three.
    explicit SquadArea(int n) : Soldiers(static_cast<size_t>(n)), n_(n) {}
    template <class T> static void describeArea(eng::TypeBuilder<T>& t) { t.field("Soldiers", &T::Soldiers); }

  private:
    // Stops at the shorter of the list and n_: six entries with n_ at 4 change only the first
    // four, and two entries change two.
    void engage(bool on);
    // Not described as a field, so lengthening Soldiers does not raise this limit.
    int n_;
};

class AreaActivator1Script : public SquadArea {
  public:
    AreaActivator1Script() : SquadArea(squad_sizes::AreaActivator1Script) {}
    static void describe(eng::TypeBuilder<AreaActivator1Script>& t) { describeArea(t); }
};

class AreaActivator2Script : public SquadArea {
  public:
    AreaActivator2Script() : SquadArea(squad_sizes::AreaActivator2Script) {}
    static void describe(eng::TypeBuilder<AreaActivator2Script>& t) { describeArea(t); }
};

class AreaActivator3 : public SquadArea {
  public:
    AreaActivator3() : SquadArea(squad_sizes::AreaActivator3) {}
    static void describe(eng::TypeBuilder<AreaActivator3>& t) { describeArea(t); }
};

class AreaActivator4 : public SquadArea {
  public:
    AreaActivator4() : SquadArea(squad_sizes::AreaActivator4) {}
    static void describe(eng::TypeBuilder<AreaActivator4>& t) { describeArea(t); }
};

class AreaActivator5 : public SquadArea {
  public:
    AreaActivator5() : SquadArea(squad_sizes::AreaActivator5) {}
    static void describe(eng::TypeBuilder<AreaActivator5>& t) { describeArea(t); }
};

class AreaActivator6 : public SquadArea {
  public:
    AreaActivator6() : SquadArea(squad_sizes::AreaActivator6) {}
    static void describe(eng::TypeBuilder<AreaActivator6>& t) { describeArea(t); }
};

class AreaActivator7 : public SquadArea {
  public:
    AreaActivator7() : SquadArea(squad_sizes::AreaActivator7) {}
    static void describe(eng::TypeBuilder<AreaActivator7>& t) { describeArea(t); }
};

class AreaActivator8 : public SquadArea {
  public:
    AreaActivator8() : SquadArea(squad_sizes::AreaActivator8) {}
    static void describe(eng::TypeBuilder<AreaActivator8>& t) { describeArea(t); }
};

} // namespace game
