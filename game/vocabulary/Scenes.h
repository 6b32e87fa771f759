#pragma once
// Scene numbers and names the game loads or tests.
#include <string>

namespace eng {
class World;
}

namespace game::scenes {

/// For `rodaz check`: why the scene number in `field` names no scene of the build order, or empty.
std::string numberProblem(const eng::World& world, const char* field, int number);

/// The main menu (also where a run ends after a death without revive).
inline constexpr int MainMenu = 0;
inline constexpr int Level2 = 4;
/// The interlude after level 1, leading to level 2.
inline constexpr int Level1Interlude = 6;
/// Leads to level 4 after level 3's boss falls.
inline constexpr int Level3Interlude = 13;
inline constexpr int Level7 = 18;
inline constexpr int Level8 = 20;

inline constexpr const char* NewMainMenu = "NewMainMenu";
inline constexpr const char* NewLevelSelection = "NewLevelSelection";
inline constexpr const char* Lvl1 = "Lvl1";
inline constexpr const char* Lvl2 = "Lvl2";
inline constexpr const char* Lvl3 = "Lvl3";
inline constexpr const char* Lvl4 = "Lvl4";
inline constexpr const char* Lvl5 = "Lvl5";
inline constexpr const char* Lvl6 = "Lvl6";
inline constexpr const char* Lvl7 = "Lvl7";
inline constexpr const char* Lvl8 = "Lvl8";

/// The scene of level n (1..8).
inline const char* levelScene(int n) {
    static const char* names[] = {Lvl1, Lvl2, Lvl3, Lvl4, Lvl5, Lvl6, Lvl7, Lvl8};
    return n >= 1 && n <= 8 ? names[n - 1] : "";
}

} // namespace game::scenes
