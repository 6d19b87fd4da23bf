/*
 * Adds the parking rules to the spot controller: each poll measures the car's place, then tests
 * for a win, then for a loss. The win test needs the fresh measurement, and a win found first
 * shuts out a loss in the same frame.
 */
#include "levels/game_manager.h"

#include "levels/level_buttons.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "track/track_triggers.h"

namespace vd {
GameManager::GameManager()
    : SpotLevelController({.selectScene = 2, .selected = &Level_Park::selectedLeveL_park, .done = Keys::parkingStars}, kSpotHalfWidth,
                          EndGameState) {}

void GameManager::Start() {
    SpotLevelController::Start();
    zamanDevam = true;
    // Has to come before the copy below, which takes the timer it sets.
    ReadPinTime();
    timer2 = timer;
}

void GameManager::Update() {
    SpotLevelController::Update();
    if (zamanDevam) timer2 -= Time::deltaTime();
}

void GameManager::Poll() {
    FinishControl();
    LevelFinish();
    GameOver();
}

void GameManager::LevelFinish() {
    if (!StandsInSpot() || !EndLevel()) return;
    // With 90 seconds given, finishing after 65 leaves 25 and earns three stars; exactly 20 left
    // earns two, exactly 6 one.
    int count = timer2 > 20 ? 3 : (timer2 > 6 ? 2 : 1);
    ShowObject(stars[static_cast<std::size_t>(count - 1)], true);
    ShowWin(count);
}

void GameManager::GameOver() {
    const bool crashed = CollisionDetect::gameOver;
    if (!(crashed || BarEmpty()) || !EndLevel()) return;
    ShowLoss(crashed ? reasonCrashed : reasonTime);
}

void GameManager::ShowSkippedWin() { ShowObject(stars[0], true); }

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"GameManager.EndGameState", ValueProbe(&GameManager::EndGameState)},
};
}  // namespace

}  // namespace vd
