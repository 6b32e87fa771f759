#include "game/enemies/CoinDrop.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void SpawnCoin(eng::Behaviour& enemy, const eng::Prefab& coin, float wait) {
    if (coin.empty()) return;
    eng::World* world = &enemy.world();
    eng::Ref<eng::GameObject> where = &enemy.gameObject();
    auto drop = [world, where, coin] {
        if (where) world->instantiate(coin, where->position());
    };
    if (wait <= 0)
        drop();
    else
        enemy.after(wait, drop); // bound to the enemy: no coin if it is gone first
}

} // namespace game
