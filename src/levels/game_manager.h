#pragma once
// Runs one parking level from its start to its result: counts the time down on the bar, wins
// when the car stands still in the bay, loses on a crash or an empty bar, pays stars and coins,
// and serves the result panels' buttons.
#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class UiImage;
class Text;
class Button;
class Rigidbody;
class DestroyPin;

class GameManager : public Component {
public:
    Handle<GameObject> car;
    Handle<GameObject> Gameover;
    Handle<GameObject> Levelfinish;
    Handle<GameObject> Control;
    std::array<Handle<GameObject>, 3> stars;
    float timer = 90;
    float timer2 = 0;
    bool zamanDevam = false;
    Handle<UiImage> time;
    Handle<Text> giveMoney;
    Handle<Button> bonus;
    Handle<Button> win;
    Handle<GameObject> reasonCrashed;
    Handle<GameObject> reasonTime;
    float degree = 0.8f;
    inline static bool EndGameState = false;
    float deltaX = 0;
    float deltaZ = 0;
    Handle<Rigidbody> engineRpm;
    Handle<GameObject> finish;
    bool boolCheck = false;
    Handle<DestroyPin> dp;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;
    int levelMoney = 100;

    void Start() override;
    void Update() override;

    void Menu();
    void LevelSelect();
    void Restart();
    void NextLevel();
    void NetConnetBonus();
    void NetConnetWin();
    void RewardedReklamGosterildimiBonus();
    void RewardedReklamGosterildimiWin();

    void FinishControl();
    void LevelFinish();
    void GameOver();
    void Reset();

private:
    bool ended_ = false;      // a level has one result: the first one found in a frame
    bool bonusPaid_ = false;  // a second report of the same video pays nothing more
    bool skipPaid_ = false;
};

}  // namespace vd
