#pragma once
// Runs one lap level: the time bar drains over the level time, crossing the finish line wins,
// a crash, a fail zone off the track or an empty bar loses. Its result shows without an advert.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class UiImage;
class Text;
class Button;
class DestroyPin;

class Manager_Lap : public Component {
public:
    Handle<GameObject> Gameover;
    Handle<GameObject> Levelfinish;
    Handle<GameObject> Control;
    float timer = 90;
    bool zamanDevam = false;
    Handle<UiImage> time;
    Handle<Text> giveMoney;
    Handle<Button> bonus;
    Handle<Button> win;
    inline static bool EndGameState = false;  // the finish line was crossed
    Handle<GameObject> reasonWrongWay;
    Handle<GameObject> reasonTime;
    Handle<GameObject> reasonCrashed;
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
    // Offline the pressed button turns non-interactable; online it offers its rewarded video.
    void NetConnetBonus();
    void NetConnetWin();
    void RewardedReklamGosterildimiBonus();
    void RewardedReklamGosterildimiWin();

    void LevelFinish();
    void GameOver();
    void Reset();

private:
    bool ended_ = false;
    bool bonusPaid_ = false;
    bool skipPaid_ = false;
};

}  // namespace vd
