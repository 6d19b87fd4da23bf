/*
 * Decides a lap level's result from shared flags. Each poll copies the finish flag, tries the win,
 * then the loss; either panel shows only when EndLevel() returns true, so a finish and a crash in
 * one frame try the win first.
 */
#include "levels/manager_lap.h"

#include "levels/level_buttons.h"
#include "platform/core/probes.h"
#include "track/track_triggers.h"

namespace vd {

// Offline, the lap's video buttons turn non-interactable; online they offer their videos.
Manager_Lap::Manager_Lap()
    : LevelController({.selectScene = 15,
                       .selected = &Level_Lap::selectedLeveL_lap,
                       .done = Keys::lapDone,
                       .resultAdvert = false,
                       .selectAdvert = false,
                       .bonusOffline = OfflineVideo::Refuse,
                       .skipOffline = OfflineVideo::Refuse}) {}

void Manager_Lap::Start() {
    LevelController::Start();
    // The flag is static and outlives the level: left set from an earlier lap, it would win this
    // one at its first poll.
    Finish_Collision::Finish = false;
    zamanDevam = true;
    ReadPinTime();
}

void Manager_Lap::Poll() {
    EndGameState = Finish_Collision::Finish;
    LevelFinish();
    GameOver();
}

void Manager_Lap::LevelFinish() {
    if (EndGameState && EndLevel()) ShowWin(1);
}

void Manager_Lap::GameOver() {
    const bool crashed = CollisionDetect::gameOver, failed = mission_failed::m_failed;
    // EndLevel() stands last so that it is asked only once there is a cause to lose.
    if (!(failed || BarEmpty() || crashed) || !EndLevel()) return;
    ShowLoss(crashed ? reasonCrashed : failed ? reasonWrongWay : reasonTime);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Manager_Lap.EndGameState", ValueProbe(&Manager_Lap::EndGameState)},
};
}  // namespace

}  // namespace vd
