/*
 * Carries a level to its single result and pays for it. Update polls the mode's tests; a test that
 * holds calls EndLevel, and only if that returns true does it raise the win or lose panel. The
 * panel's buttons then load a scene or ask for a video, whose callback pays the reward. The mode's
 * selected index is reached through a pointer and read afresh at each use, so a change to it
 * affects the storage key and the next scene alike.
 */
#include "levels/level_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/ad_manager.h"
#include "controls/button_ic.h"
#include "levels/level_flow.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/city_map_mode.h"
#include "progress/utilities.h"
#include "levels/level_buttons.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

void ShowCoins(const Handle<Text>& giveMoney, int amount) {
    if (Text* t = giveMoney.get()) t->SetText(std::to_string(amount));
}

// A rewarded video asked for by its button, after the button's offline manners.
void AskVideo(OfflineVideo offline, const Handle<Button>& button, const char* label, ADManager::ADName video,
              Callback watched) {
    // Ask skips the network test; of the other two, only Refuse stops here.
    if (offline != OfflineVideo::Ask && !Reachability::IsReachable()) {
        if (Button* b = button.get()) b->interactable = false;
        if (offline == OfflineVideo::Refuse) return;
    }
    Log::Info(label);
    ADManager::ShowAD(video, std::move(watched));
}

}  // namespace

void ShowObject(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void LevelController::Start() {
    boolCheck = true;
    LevelMoney* money = FindObjectOfType<LevelMoney>();
    levelMoney = money ? money->levelMoney : 100;
}

void LevelController::Update() {
    // The tests come before the drain, so they judge the bar as the last frame left it.
    if (boolCheck) Poll();
    if (!zamanDevam) return;
    // With a timer of 60, a frame of 0.03 seconds takes 0.0005 off the fill. The timer is a
    // divisor and must be above zero.
    if (UiImage* bar = time.get()) bar->fillAmount = std::max(0.0f, bar->fillAmount - Time::deltaTime() / timer);
}

void LevelController::ReadPinTime() {
    DestroyPin* pin = FindObjectOfType<DestroyPin>();
    dp = pin ? pin->HandleAs<DestroyPin>() : Handle<DestroyPin>();
    timer = pin ? pin->timer : 90;
}

bool LevelController::BarEmpty() const {
    const UiImage* bar = time.get();
    // Without a bar the level cannot run out of time.
    return bar && bar->fillAmount <= 0;
}

bool LevelController::EndLevel() {
    // The flag is set as it is read, so a second call returns before it can ask for another
    // advert. Callers put EndLevel last in their conditions, because calling it ends the level.
    if (std::exchange(ended_, true)) return false;
    if (mode_.resultAdvert) {
        Log::Info("胜利失败YS");
        ADManager::ShowAD(ADManager::ADName::ShowWinAndLose);
    }
    // A result found while the pause menu shows takes its place: the panel's exits must not
    // leave with the clock stopped, nor the menu's Continue bring the driving panel back.
    if (button_ic* bi = FindObjectOfType<button_ic>(); bi && bi->paused()) bi->Continue();
    // Has to follow Continue, so that the driving panel ends up hidden.
    Reset();
    boolCheck = false;
    return true;
}

void LevelController::ShowWin(int stored) {
    // The key comes from the current index, so the result must be stored before NextLevel moves it
    // on.
    Prefs::SetInt(mode_.done(*mode_.selected), stored);
    ShowObject(Levelfinish, true);
    Utilities::AddMoney(levelMoney);
    ShowCoins(giveMoney, levelMoney);
}

void LevelController::ShowLoss(const Handle<GameObject>& reason) {
    ShowObject(Gameover, true);
    ShowObject(reason, true);
}

void LevelController::Reset() { ReleaseDrivingControls(Control, cam_Mirror, image_Mirror); }

void LevelController::Menu() { HomeWithAdvert(); }

void LevelController::LevelSelect() {
    if (mode_.selectAdvert) LevelSelectWithAdvert(mode_.selectScene);
    else SceneManager::LoadScene(mode_.selectScene);
}

void LevelController::Restart() {
    if (!mode_.cityMap) {
        RestartWithAdvert();
        return;
    }
    // Career and checkpoint levels restart on the city map their index calls for, not on the
    // scene they are in.
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    SceneManager::LoadScene(CityMapFor(*mode_.selected));
}

void LevelController::NextLevel() {
    // A reference, so the increment below changes the mode's own field, which Restart and the
    // loaded scene go by.
    int& index = *mode_.selected;
    // Index 39 ends the run and leads to the main menu.
    if (index == 39) {
        SceneManager::LoadScene(0);
        return;
    }
    ++index;
    // On a city map the new index can call for the other scene: going from 4 to 5 changes "Free_1"
    // for "Free_0".
    Restart();
}

void LevelController::NetConnetBonus() {
    AskVideo(mode_.bonusOffline, bonus, "结算页双倍奖励视频", ADManager::ADName::ShowVideo_DoubleReward,
             Callback(this, &LevelController::RewardedReklamGosterildimiBonus));
}

void LevelController::NetConnetWin() {
    AskVideo(mode_.skipOffline, win, "跳过关卡视频", ADManager::ADName::ShowVideo_SkipLevel,
             Callback(this, &LevelController::RewardedReklamGosterildimiWin));
}

void LevelController::RewardedReklamGosterildimiBonus() {
    if (std::exchange(bonusPaid_, true)) return;
    Utilities::AddMoney(levelMoney);
    // The win has already paid once. With 100 coins, this adds another 100 and the label shows the
    // total of 200.
    ShowCoins(giveMoney, 2 * levelMoney);
    if (Button* b = bonus.get()) b->interactable = false;
}

// A lost level counted as won, with one star's worth.
void LevelController::RewardedReklamGosterildimiWin() {
    if (std::exchange(skipPaid_, true)) return;
    // Does not go through EndLevel, which has already run for the loss and would return false.
    Reset();
    ShowSkippedWin();
    ShowWin(1);
    ShowObject(Gameover, false);
}

// ---- The finish spot ----

void SpotLevelController::Start() {
    LevelController::Start();
    if (GameObject* c = car.get()) {
        if (auto* rb = c->GetComponent<Rigidbody>()) engineRpm = rb->HandleAs<Rigidbody>();
    }
    if (GameObject* f = GameObject::Find("finish")) finish = f->handle();
}

void SpotLevelController::FinishControl() {
    GameObject* f = finish.get();
    GameObject* c = car.get();
    if (!f || !c) return;
    const Vec3 cp = c->transform().position(), fp = f->transform().position();
    // The area is a square and height is ignored. With a half width of 0.8, offsets of 0.7 and 0.7
    // count as inside, though the distance is about 0.99; an offset of exactly 0.8 is outside.
    deltaX = std::fabs(cp.x - fp.x);
    deltaZ = std::fabs(cp.z - fp.z);
    endGameState_ = deltaX < degree && deltaZ < degree;
}

bool SpotLevelController::StandsInSpot() const {
    const Rigidbody* rb = engineRpm.get();
    // Uses the flag FinishControl last wrote, so that must run first. Without a rigidbody the car
    // never counts as standing.
    return endGameState_ && rb && glm::length(rb->velocity()) < 0.1f;
}

}  // namespace vd
