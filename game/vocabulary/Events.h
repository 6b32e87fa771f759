#pragma once
// The game's events, raised where its rules decide them, for whatever shows or sounds them
// (see engine/core/Events.h). They tell; they never decide: no rule reads one.
#include <string>

#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class World;
} // namespace eng

namespace game::events {

/// A blow took health: `share` is how much of the bar it took (0..1).
struct BlowLanded {
    eng::Ref<eng::GameObject> target;
    float share = 0;
    /// Her power strike, or a boss's blow on her.
    bool heavy = false;
    /// Who struck, when the rule knows: the foe whose blow landed on her. Null otherwise.
    eng::Ref<eng::GameObject> striker;
};

/// A blow met a raised guard and took nothing: `guard` is the one holding it up.
struct BlowBlocked {
    eng::Ref<eng::GameObject> guard;
};

/// She called up fire or lightning ("fire", "lightning"): her power strike lands on whoever
/// is in her reach as it begins, and the effect bursts `delay` seconds later.
struct PowerMoveBegan {
    eng::Ref<eng::GameObject> heroine;
    std::string kind;
    float delay = 0;
};

/// A fighter's health ran out.
struct FigureFell {
    eng::Ref<eng::GameObject> figure;
};

/// A saved count changed through play: coins (picked up, rewarded, spent) or gems, refills and
/// pieces (given or used). `key` is the saved key.
struct PurseChanged {
    std::string key;
    int before = 0, after = 0;
};

/// A coin was picked up where it lay, worth `amount` (the saved count follows as PurseChanged).
struct CoinPicked {
    eng::Vec3 where;
    int amount = 0;
};

/// A purchase was saved: the item's key and its new value, and the balance left.
struct ItemBought {
    std::string key;
    int value = 0, balance = 0;
};

/// A finished level was recorded in the save ("Level" rose to `level`).
struct LevelRecorded {
    int level = 0;
};

/// Every saved key was erased.
struct ProgressErased {};

/// An advert began to play over the game, and ended (watched or not).
struct AdvertBegan {
    std::string placement;
};
struct AdvertEnded {
    std::string placement;
    bool completed = false;
};

/// Sets a saved count and tells it when it changed.
void setCount(eng::World& world, const char* key, int value);

} // namespace game::events
