/*
 * Fills the advert overlay's captions from the localization service, once at the call and again
 * whenever the service notifies its listener. If no service exists yet, nothing is registered, so
 * it must be created first.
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
    if (!service) return;
    // Holds a handle, not the reference, so a notification after the overlay is gone does nothing.
    auto apply = [h = overlay.HandleAs<DesktopOverlay>()] {
        DesktopOverlay* o = h.get();
        LocalizationService* s = LocalizationService::Instance();
        if (!o || !s) return;
        AdCaptions c;
        c.advert = s->GetTextByKey(TextKeys::ad_title);
        c.rewarded = s->GetTextByKey(TextKeys::ad_rewarded);
        c.close = s->GetTextByKey(TextKeys::ad_close);
        c.collect = s->GetTextByKey(TextKeys::ad_collect);
        o->SetCaptions(std::move(c));
    };
    service->AddListener(&overlay, apply);
    apply();
}

}  // namespace vd
