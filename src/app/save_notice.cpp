/*
 * Shows one line about the state of the save. Install builds the canvas, panel and text once; from
 * then on Update counts the salvage time down and lets Refresh choose a text key each frame.
 * Refresh touches the panel and text only when the key or the language has changed.
 */
#include "app/save_notice.h"

#include "localization/localization_service.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace vd {
namespace {

// An empty key means nothing to report, and Refresh hides the panel for it.
const char* TroubleKey(SaveTrouble trouble) {
    switch (trouble) {
        case SaveTrouble::Failing: return TextKeys::common_save_failing;
        case SaveTrouble::CannotWrite: return TextKeys::common_save_cannot_write;
        case SaveTrouble::OtherCopy: return TextKeys::common_save_other_copy;
        case SaveTrouble::None: break;
    }
    return "";
}

// Without a localization service the key itself is shown. The first "{0}" is replaced by the
// number; a text without that marker ignores it.
std::string Localized(const std::string& key, int number) {
    using Localization::LocalizationService;
    LocalizationService* service = LocalizationService::Instance();
    std::string text = service ? service->GetTextByKey(key) : key;
    if (std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

}  // namespace

SaveNotice* SaveNotice::Install(World& world) {
    GameObject* root = CreateCanvas(world, "SaveNotice", kSortOrder);
    world.MarkSurvivor(root);
    auto* notice = root->AddComponent<SaveNotice>();
    // A strip along the top edge, clear of the coin label and the driving controls.
    UiImage* panel = CreateImage(root, "SaveNoticePanel", {{0.5f, 1.0f}, {0, -24}, {1040, 36}}, {0.45f, 0.10f, 0.08f, 0.88f},
                                 Sprites::RoundedPanel());
    panel->raycastTarget = false;  // the player plays on under it
    notice->panel_ = &panel->gameObject();
    notice->text_ = CreateText(notice->panel_, "SaveNoticeText", {{0.5f, 0.5f}, {0, 0}, {1010, 32}}, "", 22);
    notice->text_->wrap = false;
    notice->text_->bestFit = true;
    notice->text_->maxSize = 22;
    notice->text_->minSize = 14;
    // Hidden here because the first Refresh returns early when there is nothing to say: the wanted
    // key then equals the still empty key_.
    notice->panel_->SetActive(false);
    notice->salvaged_ = Prefs::Salvaged();
    // A negative count starts no timer, but 0 does, so a rebuild that kept nothing is reported
    // too.
    notice->salvageLeft_ = notice->salvaged_ >= 0 ? kSalvageSeconds : 0;
    if (auto* service = Localization::LocalizationService::Instance()) {
        // The listener holds a handle, not a pointer, as the notice may be gone when the language
        // changes. It just sets a flag, and the next Refresh fetches the text.
        service->AddListener(notice, [h = notice->HandleAs<SaveNotice>()] {
            if (SaveNotice* n = h.get()) n->languageChanged_ = true;
        });
    }
    notice->Refresh();
    return notice;
}

void SaveNotice::Update() {
    // Unscaled time, so the message also runs out while the game's time scale is 0. It counts down
    // even while a trouble message is covering it.
    if (salvageLeft_ > 0) salvageLeft_ -= Time::unscaledDeltaTime();
    Refresh();
}

void SaveNotice::Refresh() {
    // Trouble now outranks the news of a rebuilt save.
    std::string want = TroubleKey(Prefs::Trouble());
    if (want.empty() && salvageLeft_ > 0) want = TextKeys::common_save_salvaged;
    if (want == key_ && !languageChanged_) return;
    key_ = want;
    languageChanged_ = false;
    panel_->SetActive(!key_.empty());
    if (!key_.empty()) text_->SetText(Localized(key_, salvaged_));
}

}  // namespace vd
