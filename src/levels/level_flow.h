#pragma once
// The steps every level controller shares: letting go of the car, leaving the level with the
// advert its exit asks for, and the result panel's coins and its two videos.
#include <string>

#include "platform/core/callback.h"
#include "platform/core/handle.h"

namespace vd {

class Button;
class GameObject;
class Text;

// Centres the wheel, lets go of the drive pedals and the handbrake (the service brake is the
// in-car buttons' own), and hides the driving panel and the mirror.
void ReleaseDrivingControls(const Handle<GameObject>& control, const Handle<GameObject>& camMirror,
                            const Handle<GameObject>& imageMirror);
// "返回主页YS", ShowHome, the main menu.
void HomeWithAdvert();
// "选关页YS", ShowSelectMode, the mode's selection scene.
void LevelSelectWithAdvert(int buildIndex);
// "重新开始YS", ShowRestart, the active scene again.
void RestartWithAdvert();

// The parking finish test, which the career shares: the car's horizontal distance from the
// finish marker on each axis, and whether both are under `degree`. Without a car or a marker
// nothing is measured and nothing changes.
void MeasureFinish(const Handle<GameObject>& car, const Handle<GameObject>& finish, float degree, float& deltaX,
                   float& deltaZ, bool& inside);

// The coins the result panel shows.
void ShowLevelMoney(const Handle<Text>& giveMoney, int amount);
// Stores the level as finished and pays its coins, shown on the panel.
void PayLevel(const std::string& doneKey, int levelMoney, const Handle<Text>& giveMoney);
// "结算页双倍奖励视频", ShowVideo_DoubleReward; `watched` runs when the host reports the video.
void AskDoubleReward(Callback watched);
// "跳过关卡视频", ShowVideo_SkipLevel; `watched` runs when the host reports the video.
void AskSkipLevel(Callback watched);
// The double reward: the level's coins once more, the panel's figure doubled, the button spent.
// A second report of the same video pays nothing more (`paid`).
void PayDoubleReward(bool& paid, int levelMoney, const Handle<Text>& giveMoney, const Handle<Button>& bonus);

}  // namespace vd
