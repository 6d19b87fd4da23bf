#include "levels/manager_lap.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "levels/level_buttons.h"
#include "levels/level_flow.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/net/reachability.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/keys.h"
#include "progress/utilities.h"
#include "track/track_triggers.h"

namespace vd {
namespace {
void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->SetActive(on);
}
void MakeNonInteractable(const Handle<Button>& b) {
    if (Button* button = b.get()) button->interactable = false;
}
}  // namespace

void Manager_Lap::Start() {
    Finish_Collision::Finish = false;
    boolCheck = true;
    zamanDevam = true;
    if (DestroyPin* pin = FindObjectOfType<DestroyPin>()) {
        dp = pin->HandleAs<DestroyPin>();
        timer = pin->timer;
    } else {
        timer = 90;
    }
    LevelMoney* money = FindObjectOfType<LevelMoney>();
    levelMoney = money ? money->levelMoney : 100;
}

void Manager_Lap::Update() {
    if (boolCheck) {
        EndGameState = Finish_Collision::Finish;
        LevelFinish();
        GameOver();
    }
    if (zamanDevam) {
        if (UiImage* bar = time.get()) bar->fillAmount = std::max(0.0f, bar->fillAmount - Time::deltaTime() / timer);
    }
}

void Manager_Lap::LevelFinish() {
    if (ended_ || !EndGameState) return;
    ended_ = true;
    Reset();
    Prefs::SetInt(Keys::lapDone(Level_Lap::selectedLeveL_lap), 1);
    Show(Levelfinish, true);
    boolCheck = false;
    Utilities::AddMoney(levelMoney);
    ShowLevelMoney(giveMoney, levelMoney);
}

void Manager_Lap::GameOver() {
    bool crashed = CollisionDetect::gameOver;
    bool failed = mission_failed::m_failed;
    UiImage* bar = time.get();
    bool empty = bar && bar->fillAmount <= 0;
    if (ended_ || !(failed || empty || crashed)) return;
    ended_ = true;
    Reset();
    Show(Gameover, true);
    Show(crashed ? reasonCrashed : failed ? reasonWrongWay : reasonTime, true);
    boolCheck = false;
}

void Manager_Lap::Reset() { ReleaseDrivingControls(Control, cam_Mirror, image_Mirror); }

void Manager_Lap::Menu() { HomeWithAdvert(); }
void Manager_Lap::LevelSelect() { SceneManager::LoadScene(15); }
void Manager_Lap::Restart() { RestartWithAdvert(); }

void Manager_Lap::NextLevel() {
    if (Level_Lap::selectedLeveL_lap == 39) {
        SceneManager::LoadScene(0);
        return;
    }
    ++Level_Lap::selectedLeveL_lap;
    Restart();
}

void Manager_Lap::NetConnetBonus() {
    if (!Reachability::IsReachable()) {
        MakeNonInteractable(bonus);
        return;
    }
    AskDoubleReward(Callback(this, &Manager_Lap::RewardedReklamGosterildimiBonus));
}

void Manager_Lap::RewardedReklamGosterildimiBonus() { PayDoubleReward(bonusPaid_, levelMoney, giveMoney, bonus); }

void Manager_Lap::NetConnetWin() {
    if (!Reachability::IsReachable()) {
        MakeNonInteractable(win);
        return;
    }
    AskSkipLevel(Callback(this, &Manager_Lap::RewardedReklamGosterildimiWin));
}

void Manager_Lap::RewardedReklamGosterildimiWin() {
    if (skipPaid_) return;
    skipPaid_ = true;
    Reset();
    Show(Levelfinish, true);
    PayLevel(Keys::lapDone(Level_Lap::selectedLeveL_lap), levelMoney, giveMoney);
    Show(Gameover, false);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Manager_Lap.EndGameState", ValueProbe(&Manager_Lap::EndGameState)},
};
}  // namespace

}  // namespace vd
