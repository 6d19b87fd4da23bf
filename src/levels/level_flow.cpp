/*
 * Ends driving and leaves the scene. Each exit logs, asks for its advert and then loads, taking no
 * result from the request, so the load does not depend on one.
 */
#include "levels/level_flow.h"

#include "ads/ad_manager.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/log/log.h"

namespace vd {
namespace {
void Hide(const Handle<GameObject>& o) {
    if (GameObject* g = o.get()) g->SetActive(false);
}
}  // namespace

void ReleaseDrivingControls(const Handle<GameObject>& control, const Handle<GameObject>& camMirror,
                            const Handle<GameObject>& imageMirror) {
    // These values are static and outlive the scene, so a pedal still held at the end would keep
    // its value without this.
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
    // Loading the active scene by name starts it afresh, while static fields such as the selected
    // level keep their values.
    SceneManager::LoadScene(SceneManager::activeSceneName());
}

}  // namespace vd
