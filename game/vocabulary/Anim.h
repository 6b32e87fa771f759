/*
 * Gives code that drives or reads animations one shared spelling for each name. Each constant is a
 * pointer to text, so == between two of them compares addresses, and a match by name has to
 * compare the characters. Being inline, each has a single definition however many sources include
 * it.
 */
#pragma once
// Animation parameters the game sets and state names it reads, exactly as the machines name them.
namespace game::anim {

// Parameters.
inline constexpr const char* CanWalk = "CanWalk";
inline constexpr const char* CanJog = "CanJog";
inline constexpr const char* CanRun = "CanRun";
inline constexpr const char* CanAttack = "CanAttack";
inline constexpr const char* CanAttack1 = "CanAttack1";
inline constexpr const char* CanAttack2 = "CanAttack2";
inline constexpr const char* CanAttack3 = "CanAttack3";
inline constexpr const char* CanAttack4 = "CanAttack4";
inline constexpr const char* CanHairAttack = "CanHairAttack";
inline constexpr const char* CanBlock = "CanBlock";
// The state is spelled PowerAttack1, so dropping "Can" from a parameter does not always give a
// state name.
inline constexpr const char* CanPowAttack1 = "CanPowAttack1";
inline constexpr const char* CanTakeHit = "CanTakeHit";
inline constexpr const char* CanDie = "CanDie";

// States ("Jog" and "jog" are different states).
inline constexpr const char* Idle = "Idle";
inline constexpr const char* Walk = "Walk";
inline constexpr const char* Jog = "Jog";
inline constexpr const char* jog = "jog";
// Also the beginning of Attack1 to Attack4, so a test on the prefix alone would mix up these
// states.
inline constexpr const char* Attack = "Attack";
inline constexpr const char* Attack1 = "Attack1";
inline constexpr const char* Attack2 = "Attack2";
inline constexpr const char* Attack3 = "Attack3";
inline constexpr const char* Attack4 = "Attack4";
inline constexpr const char* HairAttack = "HairAttack";
inline constexpr const char* Block = "Block";
inline constexpr const char* PowerAttack = "PowerAttack";
inline constexpr const char* PowerAttack1 = "PowerAttack1";
inline constexpr const char* TakeHit = "TakeHit";
inline constexpr const char* Death = "Death";

} // namespace game::anim
