/*
 * Fills the advert overlay's captions from the text tables, once at the call and again whenever
 * the localization service notifies its listeners.
 */
#include "localization/ad_overlay_captions.h"

#include "localization/localization_service.h"
#include "localization/text_keys.h"
#include "platform/core/handle.h"
#include "platform/host/desktop_overlay.h"

namespace vd {

void FollowLanguage(DesktopOverlay& overlay) {
    using Localization::LocalizationService;
    LocalizationService* service = LocalizationService::Instance();
    // With no service nothing is registered, and the overlay keeps the captions it has.
    if (!service) return;
    // The listener stays in the service's list, so it holds a handle and looks up both objects on
    // each run instead of keeping references.
    auto apply = [h = overlay.HandleAs<DesktopOverlay>()] {
        DesktopOverlay* o = h.get();
        LocalizationService* s = LocalizationService::Instance();
        if (!o || !s) return;
        AdCaptions c;
        c.advert = s->GetTextByKey(TextKeys::ad_title);
        c.rewarded = s->GetTextByKey(TextKeys::ad_rewarded);
        c.close = s->GetTextByKey(TextKeys::ad_close);
        c.collect = s->GetTextByKey(TextKeys::ad_collect);
        // The card names what the video is for, never the placement's programme name.
        const std::pair<const char*, const char*> purposes[] = {
            {"ShowVideo_DoubleReward", TextKeys::ad_for_double_reward}, {"ShowVideo_SkipLevel", TextKeys::ad_for_skip_level},
            {"ShowVideo_UnlockMode1", TextKeys::ad_for_unlock_free},     {"ShowVideo_UnlockMode2", TextKeys::ad_for_unlock_stunt},
            {"ShowVideo_UnlockMode3", TextKeys::ad_for_unlock_drift},    {"ShowVideo_UnlockMode4", TextKeys::ad_for_unlock_night},
            {"ShowVideo_GetGift", TextKeys::ad_for_gift},                {"ShowVideo_BuyMoney", TextKeys::ad_for_coins},
        };
        for (const auto& [placement, key] : purposes) c.purposes[placement] = s->GetTextByKey(key);
        o->SetCaptions(std::move(c));
    };
    // The overlay's address is the owner key that RemoveListener() takes. Each call of
    // FollowLanguage() adds another listener.
    service->AddListener(&overlay, apply);
    // AddListener() only stores the function, so the first captions need this direct call.
    apply();
}

}  // namespace vd
