#pragma once
// Runs one ramp level: reaching the finish spot wins, at any speed; falling into a fail zone
// (the water under the course) loses, and so does a car that comes to rest anywhere but the
// finish (against the end wall, hung on a kicker's edge) and stays so a few seconds: with no
// clock, a player would otherwise sit there until they found Restart.
#include <vector>

#include "levels/level_controller.h"
#include "platform/core/math.h"

namespace vd {

class SpeedReadout;

class Ramps_Menu : public SpotLevelController {
public:
    Ramps_Menu();

    inline static bool EndGameState = false;
    Handle<GameObject> reasonFell;  // the lose panel's reasons
    Handle<GameObject> reasonStuck;

    // The course's take-offs: where a kicker's run-up begins to count, the way it is driven, and
    // the speed the jump wants. A board before each gives that speed; coming up to one, the speed
    // readout's colour says whether the car has it.
    struct TakeOff {
        Vec2 at;
        Vec2 direction;
        float speed;
    };
    std::vector<TakeOff> takeOffs;
    Handle<SpeedReadout> readout;
    static constexpr float kSignAhead = 150;  // metres before a take-off the readout measures against it

    static constexpr float kStuckSeconds = 3;
    static constexpr float kAtRest = 0.3f;  // m/s
    static constexpr float kMoving = 1.0f;  // m/s: the car has left the start
    bool stuck() const { return stuck_; }

    void FinishControl();
    void LevelFinish();
    void GameOver();
    // Counts the time the car has stood still; after kStuckSeconds the level is lost.
    void StuckControl();
    // Gives the readout the speed of the next take-off ahead, if one is near.
    void TakeOffHint();
    // The next take-off within kSignAhead ahead of a car at `at` heading along `heading`, or null.
    const TakeOff* NextTakeOff(Vec2 at, Vec2 heading) const;

protected:
    void Poll() override;

private:
    // Ends the level as the shared flow does; the readout stops measuring against a take-off.
    bool EndRamp();

    bool hasLast_ = false;
    Vec2 last_{0.0f};  // the car's ground position at the previous finish test
    bool stuck_ = false;
    bool moved_ = false;
    float stillFor_ = 0;
};

// Whether the straight path from a to b passes through the square of half width `half` round
// centre (strictly inside on both axes). A fast car covers far more than the square's width in a
// frame, so the spot is tested along the way travelled, not only where the frame left the car.
bool PathCrossesSquare(Vec2 a, Vec2 b, Vec2 centre, float half);

}  // namespace vd
