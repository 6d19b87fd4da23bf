#pragma once
// Runs one parking level from its start to its result: counts the time down on the bar, wins
// when the car stands still in the bay, loses on a crash or an empty bar, pays stars and coins,
// and serves the result panels' buttons.
#include <array>

#include "levels/level_controller.h"

namespace vd {

class GameManager : public SpotLevelController {
public:
    GameManager();

    std::array<Handle<GameObject>, 3> stars;
    float timer2 = 0;
    Handle<GameObject> reasonCrashed;
    Handle<GameObject> reasonTime;
    inline static bool EndGameState = false;

    void Start() override;
    void Update() override;

    void LevelFinish();
    void GameOver();

protected:
    void Poll() override;
    void ShowSkippedWin() override;
};

}  // namespace vd
