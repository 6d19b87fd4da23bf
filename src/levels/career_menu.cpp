#include "levels/career_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ad_manager.h"
#include "levels/level_buttons.h"
#include "levels/level_flow.h"
#include "localization/counted_text.h"
#include "localization/text_keys.h"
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
#include "track/checkpoint.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->SetActive(on);
}

int RewardOfLevel() {
    LevelMoney* money = FindObjectOfType<LevelMoney>();
    return money ? money->levelMoney : 100;
}

void AdvertForResult() {
    Log::Info("胜利失败YS");
    ADManager::ShowAD(ADManager::ADName::ShowWinAndLose);
}

// Both modes restart on the city map their index calls for, not on the scene they are in.
void RestartCityLevel(int index) {
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    SceneManager::LoadScene(CityMapFor(index));
}

void NextCityLevel(int& index) {
    if (index == 39) {
        SceneManager::LoadScene(0);
        return;
    }
    ++index;
    RestartCityLevel(index);
}

}  // namespace

// ---- Career ----

void Career_menu::Start() {
    if (GameObject* c = car.get()) {
        if (auto* rb = c->GetComponent<Rigidbody>()) engineRpm = rb->HandleAs<Rigidbody>();
    }
    boolCheck = true;
    if (GameObject* f = GameObject::Find("finish")) finish = f->handle();
    Show(timeObject, false);
    levelMoney = RewardOfLevel();
}

void Career_menu::Update() {
    if (!boolCheck) return;
    FinishControl();
    LevelFinish();
    GameOver();
}

void Career_menu::FinishControl() { MeasureFinish(car, finish, degree, deltaX, deltaZ, EndGameState); }

void Career_menu::LevelFinish() {
    Rigidbody* rb = engineRpm.get();
    if (ended_ || !EndGameState || !rb || !(glm::length(rb->velocity()) < 0.1f)) return;
    ended_ = true;
    AdvertForResult();
    Prefs::SetInt(Keys::careerDone(Level_Career::selectedLeveL_career), 1);
    Reset();
    Show(Levelfinish, true);
    boolCheck = false;
    Utilities::AddMoney(levelMoney);
    ShowLevelMoney(giveMoney, levelMoney);
}

void Career_menu::GameOver() {
    const bool red = t_light_red::kirmizi, wrongWay = mission_failed::m_failed;
    if (ended_ || !(CollisionDetect::gameOver || wrongWay || red)) return;
    ended_ = true;
    AdvertForResult();
    Reset();
    Show(Gameover, true);
    boolCheck = false;
    Show(red ? reasonRedLight : wrongWay ? reasonWrongWay : reasonCrashed, true);
}

void Career_menu::Reset() { ReleaseDrivingControls(Control, cam_Mirror, image_Mirror); }

void Career_menu::Menu() { HomeWithAdvert(); }
void Career_menu::LevelSelect() { LevelSelectWithAdvert(3); }
void Career_menu::Restart() { RestartCityLevel(Level_Career::selectedLeveL_career); }
void Career_menu::NextLevel() { NextCityLevel(Level_Career::selectedLeveL_career); }

void Career_menu::NetConnetBonus() {
    AskDoubleReward(Callback(this, &Career_menu::RewardedReklamGosterildimiBonus));
}

void Career_menu::RewardedReklamGosterildimiBonus() { PayDoubleReward(bonusPaid_, levelMoney, giveMoney, bonus); }

void Career_menu::NetConnetWin() {
    AskSkipLevel(Callback(this, &Career_menu::RewardedReklamGosterildimiWin));
}

void Career_menu::RewardedReklamGosterildimiWin() {
    if (skipPaid_) return;
    skipPaid_ = true;
    Reset();
    Show(Levelfinish, true);
    PayLevel(Keys::careerDone(Level_Career::selectedLeveL_career), levelMoney, giveMoney);
    Show(Gameover, false);
}

// ---- Checkpoint ----

void checkpoint_menu::Start() {
    if (GameObject* c = GameObject::Find("Control")) ana = c->handle();
    // A level always has a clock: without a route's time (none spawned) the default stands.
    timer = Checkpoint::time > 0 ? static_cast<float>(Checkpoint::time) : 90.0f;
    zamanDevam = true;
    updateCheck = true;
    levelMoney = RewardOfLevel();
}

void checkpoint_menu::Update() {
    if (updateCheck) {
        GameOver();
        Finished();
    }
    if (zamanDevam) {
        if (UiImage* bar = time.get()) bar->fillAmount = std::max(0.0f, bar->fillAmount - Time::deltaTime() / timer);
    }
}

void checkpoint_menu::GameOver() {
    UiImage* bar = time.get();
    if (ended_ || !bar || bar->fillAmount > 0) return;
    ended_ = true;
    AdvertForResult();
    if (zamanDevam) {
        Show(timeUp, true);
        Reset();
        zamanDevam = false;
    }
    updateCheck = false;
}

void checkpoint_menu::Finished() {
    // A map opened without a route has nothing to pass, so nothing to win.
    if (ended_ || Checkpoint::cp_total <= 0 || Checkpoint::cp_point < Checkpoint::cp_total) return;
    ended_ = true;
    AdvertForResult();
    Prefs::SetInt(Keys::checkpointDone(Level_Cp::selectedLeveL_cp), 1);
    Reset();
    Show(finished, true);
    if (Text* t = collected.get()) t->SetText(CountedText(TextKeys::level_collected, "Collected {0}", Checkpoint::cp_point));
    updateCheck = false;
    Utilities::AddMoney(levelMoney);
    ShowLevelMoney(giveMoney, levelMoney);
}

void checkpoint_menu::Reset() { ReleaseDrivingControls(ana, cam_Mirror, image_Mirror); }

void checkpoint_menu::Menu() { HomeWithAdvert(); }
void checkpoint_menu::LevelSelect() { LevelSelectWithAdvert(1); }
void checkpoint_menu::Restart() { RestartCityLevel(Level_Cp::selectedLeveL_cp); }
void checkpoint_menu::NextLevel() { NextCityLevel(Level_Cp::selectedLeveL_cp); }

void checkpoint_menu::NetConnetBonus() {
    AskDoubleReward(Callback(this, &checkpoint_menu::RewardedReklamGosterildimiBonus));
}

void checkpoint_menu::RewardedReklamGosterildimiBonus() { PayDoubleReward(bonusPaid_, levelMoney, giveMoney, bonus); }

void checkpoint_menu::NetConnetWin() {
    AskSkipLevel(Callback(this, &checkpoint_menu::RewardedReklamGosterildimiWin));
}

void checkpoint_menu::RewardedReklamGosterildimiWin() {
    if (skipPaid_) return;
    skipPaid_ = true;
    Reset();
    Show(finished, true);
    PayLevel(Keys::checkpointDone(Level_Cp::selectedLeveL_cp), levelMoney, giveMoney);
    Show(timeUp, false);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Career_menu.EndGameState", ValueProbe(&Career_menu::EndGameState)},
};
}  // namespace

}  // namespace vd
