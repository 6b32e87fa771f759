#pragma once
// The saved keys: every value that outlives a scene, as 32-bit integers, 0 when absent.
namespace game::keys {

inline constexpr const char* Coin = "Coin";
inline constexpr const char* Health = "Health";
inline constexpr const char* Mana = "Mana";
inline constexpr const char* WhiteGem = "WhiteGem";
inline constexpr const char* YellowGem = "YellowGem";
inline constexpr const char* GreenGem = "GreenGem";
inline constexpr const char* BlueGem = "BlueGem";
/// The old upgrade screen's chest flag (the newer screens use "Chest").
inline constexpr const char* Sheild = "Sheild";
inline constexpr const char* Chest = "Chest";
inline constexpr const char* Arm = "Arm";
inline constexpr const char* Leg = "Leg";
inline constexpr const char* Sword = "Sword";
/// Levels finished in order, 0 to 7.
inline constexpr const char* Level = "Level";

inline constexpr const char* All[] = {Coin,   Health, Mana, WhiteGem, YellowGem, GreenGem, BlueGem,
                                      Sheild, Chest,  Arm,  Leg,      Sword,     Level};

} // namespace game::keys
