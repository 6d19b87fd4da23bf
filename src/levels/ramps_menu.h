#pragma once
// Runs one ramp level: reaching the finish spot wins, at any speed; falling into a fail zone
// (the water under the course) loses. There is no time limit.
#include "levels/level_controller.h"
#include "platform/core/math.h"

namespace vd {

class Ramps_Menu : public SpotLevelController {
public:
    Ramps_Menu();

    inline static bool EndGameState = false;

    void FinishControl();
    void LevelFinish();
    void GameOver();

protected:
    void Poll() override;

private:
    bool hasLast_ = false;
    Vec2 last_{0.0f};  // the car's ground position at the previous finish test
};

// Whether the straight path from a to b passes through the square of half width `half` round
// centre (strictly inside on both axes). A fast car covers far more than the square's width in a
// frame, so the spot is tested along the way travelled, not only where the frame left the car.
bool PathCrossesSquare(Vec2 a, Vec2 b, Vec2 centre, float half);

}  // namespace vd
