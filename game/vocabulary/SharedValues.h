#pragma once
// The values that outlive scenes: one each for the whole program, never saved, kept across scene
// loads until the program ends. Each belongs to the class named before the point in its name;
// that class derives from its part here (`class GMLevel8 : ..., public shared::GMLevel8`), so
// `GMLevel8::PlayCinematic2` reads as before, while the heroine, the enemies and the vocabulary
// reach the same value here without depending on levels or menus. Every one is registered under
// "Class.Value" for scenarios, recordings and the state dump, and reset by resetProcessValues().
namespace game::shared {

struct ResetKatiya {
    /// Whether the heroine was revived (false at program start); read while she is in "Death".
    static bool Revived;
};

struct GMLevel6 {
    /// 25-coins picked up in "Lvl6" in this run of the program; never reset.
    static int EnemiesKilledCount;
};

struct GMLevel8 {
    /// Set once the final cinematic should play; never set back to false.
    static bool PlayCinematic2;
};

struct StoreDetails {
    /// In-memory coin balance: loaded from "Coin" when a StoreDetails starts.
    static int CoinsNumber;
};

struct LevelChecking {
    /// In-memory copy of "Level", loaded when a LevelChecking starts; the level exits compare with it.
    static int level;
};

struct StartTour {
    /// True while the opening tour runs.
    static bool IsRunning;
    /// The tour has been started once since launch; a reload of the level does not replay it.
    static bool CinematicPlayed;
};

struct StartTourLv2 {
    /// Level 2's own pair: playing one level's tour never skips the other's.
    static bool IsRunning;
    static bool CinematicPlayed;
};

struct ZahakCinematicScript {
    /// Zahak's stand-alone walk-in is on; nothing clears it.
    static bool CanWalk;
};

/// Registers every value above under its "Class.Value" name with its value at program start.
void registerSharedValues();

} // namespace game::shared
