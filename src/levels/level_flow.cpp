/*
 * Neutralises the driving inputs, requests an advert before loading a scene, and pays and displays
 * a level's coins. These are free functions that keep no state: the caller passes in its handles
 * and its paid flag, and lasting results go to Prefs, Utilities and the shared input values. The
 * two video requests pay nothing themselves; that is left to the callback they are given. An empty
 * handle just skips the step that needs it.
 */
#include "levels/level_flow.h"

#include <cmath>

#include "ads/ad_manager.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/scene_manager.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/utilities.h"

namespace vd {
namespace {
void Hide(const Handle<GameObject>& o) {
    if (GameObject* g = o.get()) g->SetActive(false);
}
}  // namespace

void ReleaseDrivingControls(const Handle<GameObject>& control, const Handle<GameObject>& camMirror,
                            const Handle<GameObject>& imageMirror) {
    // These values do not belong to the panel, so hiding it alone would leave the last steering
    // and pedal input standing.
    steer::wheelAngle = 0;
    VehicleInputBridge::gaz = 0;
    VehicleInputBridge::fren = 0;
    VehicleInputBridge::elFreni = 0;
    Hide(control);
    Hide(camMirror);
    Hide(imageMirror);
}

void HomeWithAdvert() {
    Log::Info("返回主页YS");
    ADManager::ShowAD(ADManager::ADName::ShowHome);
    SceneManager::LoadScene(0);
}

void LevelSelectWithAdvert(int buildIndex) {
    Log::Info("选关页YS");
    ADManager::ShowAD(ADManager::ADName::ShowSelectMode);
    SceneManager::LoadScene(buildIndex);
}

void RestartWithAdvert() {
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    // The selected level index is a class-wide static, so it survives the reload and the same
    // level comes up again.
    SceneManager::LoadScene(SceneManager::activeSceneName());
}

void MeasureFinish(const Handle<GameObject>& car, const Handle<GameObject>& finish, float degree, float& deltaX,
                   float& deltaZ, bool& inside) {
    GameObject* f = finish.get();
    GameObject* c = car.get();
    if (!f || !c) return;
    const Vec3 cp = c->transform().position(), fp = f->transform().position();
    deltaX = std::fabs(cp.x - fp.x);
    deltaZ = std::fabs(cp.z - fp.z);
    // Both tests are strict and height is ignored: with degree 0.5, offsets 0.4 and 0.3 are
    // inside, 0.4 and 0.5 are not.
    inside = deltaX < degree && deltaZ < degree;
}

void ShowLevelMoney(const Handle<Text>& giveMoney, int amount) {
    if (Text* t = giveMoney.get()) t->SetText(std::to_string(amount));
}

void PayLevel(const std::string& doneKey, int levelMoney, const Handle<Text>& giveMoney) {
    Prefs::SetInt(doneKey, 1);
    Utilities::AddMoney(levelMoney);
    ShowLevelMoney(giveMoney, levelMoney);
}

void AskDoubleReward(Callback watched) {
    Log::Info("结算页双倍奖励视频");
    ADManager::ShowAD(ADManager::ADName::ShowVideo_DoubleReward, std::move(watched));
}

void AskSkipLevel(Callback watched) {
    Log::Info("跳过关卡视频");
    ADManager::ShowAD(ADManager::ADName::ShowVideo_SkipLevel, std::move(watched));
}

void PayDoubleReward(bool& paid, int levelMoney, const Handle<Text>& giveMoney, const Handle<Button>& bonus) {
    if (paid) return;
    paid = true;
    Utilities::AddMoney(levelMoney);
    // The first payment was made earlier, so a level worth 100 adds another 100 here but shows
    // 200.
    ShowLevelMoney(giveMoney, 2 * levelMoney);
    if (Button* b = bonus.get()) b->interactable = false;
}

}  // namespace vd
