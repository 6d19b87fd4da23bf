#pragma once
// Runs one ramp level: reaching the finish spot wins, at any speed; falling into a fail zone
// (the water under the course) loses, and so does a car that comes to rest anywhere but the
// finish (against the end wall, hung on a kicker's edge) and stays so a few seconds: with no
// clock, a player would otherwise sit there until they found Restart.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <vector>

namespace vd {

class GameObject;
class Text;
class Button;
class SpeedReadout;

class Ramps_Menu : public Component {
public:
    Handle<GameObject> car;
    Handle<Text> giveMoney;
    Handle<Button> bonus;
    Handle<Button> win;
    Handle<GameObject> Gameover;
    Handle<GameObject> Levelfinish;
    Handle<GameObject> Control;
    float degree = 0.1f;  // half width of the finish spot on both horizontal axes
    inline static bool EndGameState = false;
    float deltaX = 0;
    float deltaZ = 0;
    Handle<GameObject> finish;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;
    int levelMoney = 100;
    bool boolCheck = false;
    Handle<GameObject> reasonFell;   // the lose panel's reasons
    Handle<GameObject> reasonStuck;

    // The course's take-offs: where a kicker's run-up begins to count, the way it is driven, and
    // the speed the jump wants. Coming up to one, the sign shows that speed and the speed
    // readout's colour says whether the car has it.
    struct TakeOff {
        Vec2 at;
        Vec2 direction;
        float speed;
    };
    std::vector<TakeOff> takeOffs;
    Handle<SpeedReadout> readout;
    Handle<Text> jumpSign;
    static constexpr float kSignAhead = 150;  // metres before a take-off its speed is shown

    static constexpr float kStuckSeconds = 3;
    static constexpr float kAtRest = 0.3f;  // m/s
    static constexpr float kMoving = 1.0f;  // m/s: the car has left the start
    bool stuck() const { return stuck_; }

    void Start() override;
    void Update() override;

    void Menu();
    void LevelSelect();
    void Restart();
    void NextLevel();
    void NetConnetBonus();
    // Offline the button turns non-interactable first; the video is requested either way.
    void NetConnetWin();
    void RewardedReklamGosterildimiBonus();
    void RewardedReklamGosterildimiWin();

    void FinishControl();
    void LevelFinish();
    void GameOver();
    void Reset();
    // Counts the time the car has stood still; after kStuckSeconds the level is lost.
    void StuckControl();
    // Shows the speed of the next take-off ahead, if one is near, on the sign and the readout.
    void TakeOffHint();
    // The next take-off within kSignAhead ahead of a car at `at` heading along `heading`, or null.
    const TakeOff* NextTakeOff(Vec2 at, Vec2 heading) const;

private:
    bool ended_ = false;
    bool bonusPaid_ = false;
    bool skipPaid_ = false;
    bool hasLast_ = false;
    bool stuck_ = false;
    bool moved_ = false;
    float stillFor_ = 0;
    Vec2 last_{0.0f};  // the car's ground position at the previous finish test
};

// Whether the straight path from a to b passes through the square of half width `half` round
// centre (strictly inside on both axes). A fast car covers far more than the square's width in a
// frame, so the spot is tested along the way travelled, not only where the frame left the car.
bool PathCrossesSquare(Vec2 a, Vec2 b, Vec2 centre, float half);

}  // namespace vd
