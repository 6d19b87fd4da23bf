#include "levels/game_manager.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/level_buttons.h"
#include "levels/level_flow.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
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
}  // namespace

void GameManager::Start() {
    if (GameObject* c = car.get()) {
        if (auto* rb = c->GetComponent<Rigidbody>()) engineRpm = rb->HandleAs<Rigidbody>();
    }
    boolCheck = true;
    if (GameObject* f = GameObject::Find("finish")) finish = f->handle();
    zamanDevam = true;
    if (DestroyPin* pin = FindObjectOfType<DestroyPin>()) {
        dp = pin->HandleAs<DestroyPin>();
        timer = timer2 = pin->timer;
    } else {
        timer = timer2 = 90;
    }
    LevelMoney* money = FindObjectOfType<LevelMoney>();
    levelMoney = money ? money->levelMoney : 100;
}

void GameManager::Update() {
    if (boolCheck) {
        FinishControl();
        LevelFinish();
        GameOver();
    }
    if (zamanDevam) {
        if (UiImage* bar = time.get()) bar->fillAmount = std::max(0.0f, bar->fillAmount - Time::deltaTime() / timer);
        timer2 -= Time::deltaTime();
    }
}

void GameManager::FinishControl() { MeasureFinish(car, finish, degree, deltaX, deltaZ, EndGameState); }

void GameManager::LevelFinish() {
    Rigidbody* rb = engineRpm.get();
    if (ended_ || !EndGameState || !rb || !(glm::length(rb->velocity()) < 0.1f)) return;
    ended_ = true;
    Log::Info("胜利失败YS");
    ADManager::ShowAD(ADManager::ADName::ShowWinAndLose);
    Reset();
    Show(Levelfinish, true);
    int count = timer2 > 20 ? 3 : (timer2 > 6 ? 2 : 1);
    Prefs::SetInt(Keys::parkingStars(Level_Park::selectedLeveL_park), count);
    Show(stars[static_cast<std::size_t>(count - 1)], true);
    boolCheck = false;
    Utilities::AddMoney(levelMoney);
    ShowLevelMoney(giveMoney, levelMoney);
}

void GameManager::GameOver() {
    bool crashed = CollisionDetect::gameOver;
    UiImage* bar = time.get();
    bool empty = bar && bar->fillAmount <= 0;
    if (ended_ || !(crashed || empty)) return;
    ended_ = true;
    Log::Info("胜利失败YS");
    ADManager::ShowAD(ADManager::ADName::ShowWinAndLose);
    Reset();
    Show(Gameover, true);
    Show(crashed ? reasonCrashed : reasonTime, true);
    boolCheck = false;
}

void GameManager::Reset() { ReleaseDrivingControls(Control, cam_Mirror, image_Mirror); }

void GameManager::Menu() { HomeWithAdvert(); }
void GameManager::LevelSelect() { LevelSelectWithAdvert(2); }
void GameManager::Restart() { RestartWithAdvert(); }

void GameManager::NextLevel() {
    if (Level_Park::selectedLeveL_park == 39) {
        SceneManager::LoadScene(0);
        return;
    }
    ++Level_Park::selectedLeveL_park;
    Restart();
}

void GameManager::NetConnetBonus() {
    AskDoubleReward(Callback(this, &GameManager::RewardedReklamGosterildimiBonus));
}

void GameManager::RewardedReklamGosterildimiBonus() { PayDoubleReward(bonusPaid_, levelMoney, giveMoney, bonus); }

void GameManager::NetConnetWin() {
    AskSkipLevel(Callback(this, &GameManager::RewardedReklamGosterildimiWin));
}

void GameManager::RewardedReklamGosterildimiWin() {
    if (skipPaid_) return;
    skipPaid_ = true;
    Reset();
    Show(Levelfinish, true);
    Show(stars[0], true);
    PayLevel(Keys::parkingStars(Level_Park::selectedLeveL_park), levelMoney, giveMoney);
    Show(Gameover, false);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"GameManager.EndGameState", ValueProbe(&GameManager::EndGameState)},
};
}  // namespace

}  // namespace vd
