#pragma once
// The coin a dying enemy leaves where it fell. Each dropping enemy starts it once, at its death.
#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace game {

/// How long after its death each enemy kind leaves its coin (always shorter than its removal
/// delay: a drop whose enemy is already gone creates nothing).
namespace coin_waits {
inline constexpr float WaypointSoldier = 2.9f; // Enemy2AI, Good_SoldierAI
inline constexpr float WaveSoldier = 0.3f;     // EnemyLv6AI
inline constexpr float SquadSoldier = 2.95f;   // SoldierAI, Dazbog_Soldiers
inline constexpr float FirstBoss = 0.0f;       // BiluAIScript, FlinAIScript: in the frame of death
inline constexpr float ChasingBoss = 2.9f;     // VulkanAI, ReinaAI
inline constexpr float FourAttackBoss = 2.95f; // GeopardoAI
} // namespace coin_waits

/// After `wait` seconds of game time, a copy of `coin` at `enemy`'s position at that moment, no
/// rotation. A wait of 0 (or less) drops it at once. Bound to the enemy's object: if the enemy is
/// destroyed first, nothing is created. An empty template drops nothing.
void SpawnCoin(eng::Behaviour& enemy, const eng::Prefab& coin, float wait);

} // namespace game
