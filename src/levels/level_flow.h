#pragma once
// The steps every driving scene's controller shares, levels and free roam alike: letting go of
// the car and leaving the scene with the advert its exit asks for.
#include "platform/core/handle.h"

namespace vd {

class GameObject;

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

}  // namespace vd
