#pragma once
// What every level shares from its start to its result, whatever the mode: one result per
// level, the win and lose panels, the coins and the two videos, letting go of the car, the
// clock on the time bar and the exits. A mode says which scene its levels come from, where a
// finished level is stored and how it asks for adverts, and polls its own win and lose tests.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progress/keys.h"

namespace vd {

class GameObject;
class UiImage;
class Text;
class Button;
class Rigidbody;
class DestroyPin;

// Half widths of the finish squares the spot modes test, on both world axes; the markers the
// levels draw are made to the same measure. A ramp's finish lies at the end of a chute about
// two metres wide, and the square spans the chute, so a car that comes down it finishes.
inline constexpr float kSpotHalfWidth = 0.8f;      // parking and career: the car's centre stops in it
inline constexpr float kRampSpotHalfWidth = 1.0f;  // ramp: the car's path crosses it

// Shows or hides a panel or label the scene may have left out.
void ShowObject(const Handle<GameObject>& object, bool shown);

// What a rewarded-video button does while the device is offline.
enum class OfflineVideo {
    Ask,            // asks the host all the same
    Refuse,         // turns non-interactable and asks nothing
    DisableAndAsk,  // turns non-interactable, and asks in case the host can still show one
};

struct LevelMode {
    int selectScene = 0;              // the mode's level selection, by build index
    int* selected = nullptr;          // the mode's selected level index
    KeyFamily done{};                 // where a finished level is stored
    bool cityMap = false;             // a restart loads the city map the index calls for
    bool resultAdvert = true;         // a result asks for ShowWinAndLose
    bool selectAdvert = true;         // the level-select exit asks for ShowSelectMode
    OfflineVideo bonusOffline = OfflineVideo::Ask;
    OfflineVideo skipOffline = OfflineVideo::Ask;
};

class LevelController : public Component {
public:
    Handle<GameObject> Gameover;
    Handle<GameObject> Levelfinish;
    Handle<GameObject> Control;
    Handle<Text> giveMoney;
    Handle<Button> bonus;
    Handle<Button> win;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;
    int levelMoney = 100;
    bool boolCheck = false;
    // The clock of the modes that have one: the bar drains over `timer` seconds while
    // `zamanDevam` holds, and runs on after a result to no further effect.
    float timer = 90;
    bool zamanDevam = false;
    Handle<UiImage> time;
    Handle<DestroyPin> dp;

    void Start() override;
    void Update() override;

    // The result panels' buttons.
    void Menu();
    void LevelSelect();
    void Restart();
    void NextLevel();
    void NetConnetBonus();
    void NetConnetWin();
    void RewardedReklamGosterildimiBonus();
    void RewardedReklamGosterildimiWin();

    void Reset();

protected:
    explicit LevelController(const LevelMode& mode) : mode_(mode) {}
    // The mode's win and lose tests, in its order, while `boolCheck` holds.
    virtual void Poll() = 0;
    // A lost level counted as won by the skip video: what the win panel shows besides the coins.
    virtual void ShowSkippedWin() {}
    // The level time from the level's pin, or the default without one.
    void ReadPinTime();
    bool BarEmpty() const;
    // Ends the level, once: the result advert, the car let go, the tests stopped. False when
    // the level already has its result.
    bool EndLevel();
    // The win panel: `stored` under the mode's key for this level, the coins paid and shown.
    void ShowWin(int stored);
    // The lose panel with its reason (none: the panel alone).
    void ShowLoss(const Handle<GameObject>& reason);

private:
    LevelMode mode_;
    bool ended_ = false;      // a level has one result: the first one found in a frame
    bool bonusPaid_ = false;  // a second report of the same video pays nothing more
    bool skipPaid_ = false;
};

// The modes whose win is the car's place on the ground: inside a square of half width `degree`
// round the marker named "finish".
class SpotLevelController : public LevelController {
public:
    Handle<GameObject> car;
    float degree;
    float deltaX = 0;
    float deltaZ = 0;
    Handle<Rigidbody> engineRpm;
    Handle<GameObject> finish;

    void Start() override;
    void FinishControl();

protected:
    SpotLevelController(const LevelMode& mode, float spotHalfWidth, bool& endGameState)
        : LevelController(mode), degree(spotHalfWidth), endGameState_(endGameState) {}
    // In the spot at the last measurement and standing still.
    bool StandsInSpot() const;
    bool& endGameState_;  // the mode's own class-wide flag
};

}  // namespace vd
