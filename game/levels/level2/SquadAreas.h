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
    explicit SquadArea(int n) : Soldiers(static_cast<size_t>(n)), n_(n) {}
    template <class T>
    static void describeArea(eng::TypeBuilder<T>& t) {
        t.field("Soldiers", &T::Soldiers);
    }

private:
    void engage(bool on);
    int n_;
};

#define RODAZ_SQUAD_AREA(Name)                                                                  \
    class Name : public SquadArea {                                                             \
    public:                                                                                     \
        Name() : SquadArea(squad_sizes::Name) {}                                                \
        static void describe(eng::TypeBuilder<Name>& t) { describeArea(t); }                    \
    };

RODAZ_SQUAD_AREA(AreaActivator1Script)
RODAZ_SQUAD_AREA(AreaActivator2Script)
RODAZ_SQUAD_AREA(AreaActivator3)
RODAZ_SQUAD_AREA(AreaActivator4)
RODAZ_SQUAD_AREA(AreaActivator5)
RODAZ_SQUAD_AREA(AreaActivator6)
RODAZ_SQUAD_AREA(AreaActivator7)
RODAZ_SQUAD_AREA(AreaActivator8)
#undef RODAZ_SQUAD_AREA

} // namespace game
