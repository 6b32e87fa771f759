// The values shared across scenes, with their values at program start.
#include "game/vocabulary/SharedValues.h"

#include "engine/core/ProcessValues.h"

namespace game::shared {

bool ResetKatiya::Revived = false;
int GMLevel6::EnemiesKilledCount = 0;
bool GMLevel8::PlayCinematic2 = false;
int StoreDetails::CoinsNumber = 0;
int LevelChecking::level = 0;
bool StartTour::IsRunning = false;
bool StartTour::CinematicPlayed = false;
bool StartTourLv2::IsRunning = false;
bool StartTourLv2::CinematicPlayed = false;
bool ZahakCinematicScript::CanWalk = false;

void registerSharedValues() {
    auto& pv = eng::ProcessValues::instance();
    pv.add("ResetKatiya.Revived", &ResetKatiya::Revived, false);
    pv.add("GMLevel6.EnemiesKilledCount", &GMLevel6::EnemiesKilledCount, 0);
    pv.add("GMLevel8.PlayCinematic2", &GMLevel8::PlayCinematic2, false);
    pv.add("StoreDetails.CoinsNumber", &StoreDetails::CoinsNumber, 0);
    pv.add("LevelChecking.level", &LevelChecking::level, 0);
    pv.add("StartTour.IsRunning", &StartTour::IsRunning, false);
    pv.add("StartTour.CinematicPlayed", &StartTour::CinematicPlayed, false);
    pv.add("StartTourLv2.IsRunning", &StartTourLv2::IsRunning, false);
    pv.add("StartTourLv2.CinematicPlayed", &StartTourLv2::CinematicPlayed, false);
    pv.add("ZahakCinematicScript.CanWalk", &ZahakCinematicScript::CanWalk, false);
}

} // namespace game::shared
