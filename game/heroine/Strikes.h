#pragma once
// What the heroine's strike resolution shares between her two controllers: which health
// component a tag's enemies are struck through, one blow on one enemy, and the list of enemies
// in reach.
#include <vector>

#include "engine/core/GameObject.h"

namespace game::strikes {

/// The health component a pass looks up on every listed enemy.
enum class Health { Enemy, EnemySoldier, Geopardo, Vulkan, Bilu, Flin };

/// One blow of the normal or the power kind through `kind`'s component on `enemy`. False (and
/// nothing struck) when the enemy lacks that component: a soldier standing next to Bilu is left
/// out of Bilu's passes.
bool strike(eng::GameObject& enemy, Health kind, bool power);

/// Appends `enemy` unless the list already holds it.
void addUnique(std::vector<eng::Ref<eng::GameObject>>& list, eng::GameObject& enemy);

/// Walks the list by index, removing destroyed entries and advancing in every case (so an entry
/// that slides into a removed one's place waits for the next walk).
void pruneDestroyed(std::vector<eng::Ref<eng::GameObject>>& list);

} // namespace game::strikes
