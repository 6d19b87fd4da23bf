/*
 * Flips a stored flag, hands the result to the renderer and relabels the caption; every step reads
 * the flag back from Prefs, so no copy is kept here.
 */
#include "menu/render_scale_toggle.h"

#include "localization/text_keys.h"
#include "localization/ui_localization.h"
#include "platform/render/render_system.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd {

bool RenderScaleToggle::StoredFullResolution() {
    // Any nonzero value counts as full resolution.
    return Prefs::GetInt(Keys::fullResolution.name, Keys::fullResolution.def) != 0;
}

void RenderScaleToggle::ApplyStored() {
    // Headless there is no renderer, and nothing to scale.
    if (RenderSystem* r = RenderSystem::Main()) {
        r->SetScaleMode(StoredFullResolution() ? RenderScaleMode::Full : RenderScaleMode::Auto);
    }
}

void RenderScaleToggle::Start() { ShowChoice(); }

void RenderScaleToggle::RenderScale() {
    // Must come before the two calls below, which read the stored value: a stored 1 becomes 0, so
    // both pick Auto.
    Prefs::SetInt(Keys::fullResolution.name, StoredFullResolution() ? 0 : 1);
    ApplyStored();
    ShowChoice();
}

void RenderScaleToggle::ShowChoice() {
    UILocalization* c = caption.get();
    // Without a caption the switch still works, as RenderScale has already stored and applied the
    // choice.
    if (!c) return;
    c->Key = StoredFullResolution() ? TextKeys::settings_render_full : TextKeys::settings_render_auto;
    c->Localize();
}

}  // namespace vd
