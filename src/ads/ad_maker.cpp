#include "ads/ad_maker.h"

#include "platform/core/game_object.h"
#include "platform/ui/controls.h"

namespace vd {

void ADMaker::Awake() {
    if (ShowTime != ADShowPoint::Click) return;
    Button* button = GetComponent<Button>();
    if (!button) return;
    // AD is read at click time, so a placement changed later still counts.
    button->onClick.AddListener(this, [this] { ADManager::ShowAD(AD); });
}

void ADMaker::Start() {
    if (ShowTime == ADShowPoint::Start) ADManager::ShowAD(AD);
}

void ADMaker::OnEnable() {
    if (ShowTime == ADShowPoint::Enable) ADManager::ShowAD(AD);
}

}  // namespace vd
