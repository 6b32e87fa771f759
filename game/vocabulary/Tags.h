/*
 * Keeps one spelling for each tag that code sets or tests. The constants are pointers to text, so
 * a comparison has to look at the characters and not at the addresses.
 */
#pragma once
// Object tags; compared exactly ("player" is not "Player").
namespace game::tags {

inline constexpr const char* Player = "Player";
inline constexpr const char* Navigation = "Navigation";
inline constexpr const char* GoodEnemy = "GoodEnemy";
inline constexpr const char* BadEnemy = "BadEnemy";
// Differs from EnemyLvl2 below only in how the level is written, yet the two never match each
// other.
inline constexpr const char* EnemyLevel2 = "EnemyLevel2";
/// Compared when a collider leaves the heroine's reach; no object carries it.
inline constexpr const char* EnemyLvl2 = "EnemyLvl2";
// This text is also part of GoodEnemy, BadEnemy and EnemyLevel2, so a partial match would take
// those in too.
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Bilu = "Bilu";
inline constexpr const char* Flin = "Flin";
inline constexpr const char* Dazbog = "Dazbog";
inline constexpr const char* Vulkan = "Vulkan";
inline constexpr const char* Geopardo = "Geopardo";
inline constexpr const char* Zahak = "Zahak";
inline constexpr const char* Guena = "Guena";
inline constexpr const char* Tani = "Tani";
inline constexpr const char* Asmodeous = "Asmodeous";
inline constexpr const char* Karvash = "Karvash";
inline constexpr const char* FlowChart1 = "FlowChart1";
inline constexpr const char* FlowChart2 = "FlowChart2";
inline constexpr const char* FlowChart3 = "FlowChart3";
inline constexpr const char* FlowChart4 = "FlowChart4";
inline constexpr const char* KatCamera = "KatCamera";
inline constexpr const char* TCam = "TCam";
inline constexpr const char* Position2 = "Position2";

} // namespace game::tags
