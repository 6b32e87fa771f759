// The values shared across scenes, with their values at program start.
#include "engine/core/ProcessValues.h"
#include "game/heroine/ResetKatiya.h"
#include "game/levels/StartTour.h"
#include "game/levels/level6/GMLevel6.h"
#include "game/levels/level8/GMLevel8.h"
#include "game/menus/LevelChecking.h"
#include "game/menus/StoreDetails.h"

namespace game {

// The single definitions of these static members, which belong to no scene object. Each start
// value appears again in registerSharedValues(), and the two have to agree.
bool ResetKatiya::Revived = false;
bool GMLevel8::PlayCinematic2 = false;
int GMLevel6::EnemiesKilledCount = 0;
int StoreDetails::CoinsNumber = 0;
// Starting at 0 lets recordLevelFinished() accept level 1, as it turns a finish away when this is
// above level - 1.
int LevelChecking::level = 0;
bool StartTour::IsRunning = false;

// Registers addresses, which stay valid because static members live until the program ends.
void registerSharedValues() {
    auto& pv = eng::ProcessValues::instance();
    pv.add("ResetKatiya.Revived", &ResetKatiya::Revived, false);
    pv.add("GMLevel8.PlayCinematic2", &GMLevel8::PlayCinematic2, false);
    pv.add("GMLevel6.EnemiesKilledCount", &GMLevel6::EnemiesKilledCount, 0);
    pv.add("StoreDetails.CoinsNumber", &StoreDetails::CoinsNumber, 0);
    pv.add("LevelChecking.level", &LevelChecking::level, 0);
    pv.add("StartTour.IsRunning", &StartTour::IsRunning, false);
}

} // namespace game
