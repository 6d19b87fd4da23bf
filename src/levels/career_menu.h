#pragma once
// The two controllers of the city maps. Career: reach the finish spot and stop there without
// crashing, running a red light or driving into a fail zone; no clock. Checkpoint: drive
// through every checkpoint of the route before the time bar empties.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class UiImage;
class Text;
class Button;
class Rigidbody;

class Career_menu : public Component {
public:
    Handle<GameObject> car;
    Handle<GameObject> Gameover;
    Handle<GameObject> Levelfinish;
    Handle<GameObject> Control;
    Handle<GameObject> timeObject;  // the time bar, which career levels do not use
    Handle<GameObject> reasonRedLight;
    Handle<GameObject> reasonWrongWay;
    Handle<GameObject> reasonCrashed;
    Handle<Button> win;
    Handle<Button> bonus;
    float degree = 0.8f;
    inline static bool EndGameState = false;
    float deltaX = 0;
    float deltaZ = 0;
    Handle<Rigidbody> engineRpm;
    Handle<GameObject> finish;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;
    int levelMoney = 100;
    Handle<Text> giveMoney;
    bool boolCheck = false;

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
    bool ended_ = false;
    bool bonusPaid_ = false;
    bool skipPaid_ = false;
};

class checkpoint_menu : public Component {
public:
    Handle<GameObject> ana;  // the driving panel, "Control"
    Handle<GameObject> timeUp;
    Handle<GameObject> finished;
    float timer = 90;
    bool zamanDevam = false;
    Handle<UiImage> time;
    Handle<Text> collected;
    Handle<Button> win;
    Handle<Button> bonus;
    Handle<Text> giveMoney;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;
    bool updateCheck = false;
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

    void Finished();
    void GameOver();
    void Reset();

private:
    bool ended_ = false;
    bool bonusPaid_ = false;
    bool skipPaid_ = false;
};

}  // namespace vd
