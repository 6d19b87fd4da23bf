/*
 * Each handler logs a label, then requests one fixed placement without a callback, so ADManager
 * replaces any callback stored for that placement with an empty one before it calls the host.
 */
#include "ads/ad_button_cilck.h"

#include "ads/ad_manager.h"
#include "platform/log/log.h"

namespace vd {

void AD_ButtonCilck::ShowGiftYS() {
    Log::Info("礼物页YS");
    ADManager::ShowAD(ADManager::ADName::ShowGift);
}

void AD_ButtonCilck::ShowStoreYS() {
    Log::Info("商店页YS");
    ADManager::ShowAD(ADManager::ADName::ShowStore);
}

void AD_ButtonCilck::ShowQuitYS() {
    Log::Info("退出按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowQuitBtn);
}

void AD_ButtonCilck::ShowSettingYS() {
    Log::Info("设置按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowSettingBtn);
}

void AD_ButtonCilck::ShowGarageYS() {
    Log::Info("车库按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowGarage);
}

}  // namespace vd
