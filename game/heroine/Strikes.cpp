/*
 * Turns a Health value chosen at run time into a call on the matching component type, and
 * maintains the list of enemies in reach by object identity. The blow itself is left to the
 * component, whose damage methods are called here without arguments.
 */
#include "game/heroine/Strikes.h"

#include "game/enemies/EnemyHealth.h"

namespace game::strikes {

namespace {
template <class C> bool normalOrPower(eng::GameObject& enemy, bool power) {
    C* c = enemy.getComponent<C>();
    if (!c) return false;
    if (power) {
        // The health classes name their power blow in two ways. The choice is made at compile time
        // for each class, so a class with neither name fails to build.
        if constexpr (requires { c->DamageTakenFromPow(); })
            c->DamageTakenFromPow();
        else
            c->DamageTakenFromPowAttack();
    } else {
        c->DamageTaken();
    }
    return true;
}
} // namespace

bool strike(eng::GameObject& enemy, Health kind, bool power) {
    switch (kind) {
    case Health::Enemy:
        return normalOrPower<EnemyHealth>(enemy, power);
    case Health::EnemySoldier:
        return normalOrPower<EnemySoldierHealth>(enemy, power);
    case Health::Geopardo:
        return normalOrPower<GeopardoHealthScript>(enemy, power);
    case Health::Vulkan:
        return normalOrPower<VulkanHealthScript>(enemy, power);
    case Health::Bilu:
        return normalOrPower<BiluHealthScript>(enemy, power);
    case Health::Flin:
        return normalOrPower<FlinHealthScript>(enemy, power);
    }
    // Reached only by a value outside the enumerators; a new kind needs its own case above.
    return false;
}

void addUnique(std::vector<eng::Ref<eng::GameObject>>& list, eng::GameObject& enemy) {
    for (auto& r : list)
        if (r.get() == &enemy) return;
    list.emplace_back(&enemy);
}

void pruneDestroyed(std::vector<eng::Ref<eng::GameObject>>& list) {
    // With A and B destroyed in the list A, B, C, index 0 removes A, B slides into slot 0, and
    // index 1 then looks at C. B goes on the next walk.
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace game::strikes
