/*
 * Shows a card for the adverts the host announces and tells the host how a rewarded one ended.
 * Install builds the hidden card and hooks onAdvert, which leads to Show; Update then runs the
 * countdown and Close or Update ends it through Hide. The overlay and the host share the pending
 * video: the host holds its name, and the card comes down once that name is gone. Show and Hide
 * also switch the game's touches off and on, so they must stay paired.
 */
#include "platform/host/desktop_overlay.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/host/desktop_host.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/widgets.h"

namespace vd {

DesktopOverlay* DesktopOverlay::Install(World& world, DesktopHost& host) {
    GameObject* root = CreateCanvas(world, "DesktopHostOverlay", kSortOrder);
    world.MarkSurvivor(root);
    auto* overlay = root->AddComponent<DesktopOverlay>();
    // A plain pointer, so the host must outlive the overlay.
    overlay->host_ = &host;

    GameObject* card = CreateUiObject(root, "AdOverlay", {});
    card->GetComponent<RectTransform>()->Stretch();
    // Full screen and a raycast target: nothing under the card can be pressed.
    card->AddComponent<UiImage>()->color = {0.02f, 0.02f, 0.05f, 0.92f};
    CreateImage(card, "Panel", {{0.5f, 0.5f}, {0, 0}, {900, 560}}, {0.16f, 0.17f, 0.22f, 1}, Sprites::RoundedPanel());
    overlay->titleText_ = CreateText(card, "Title", {{0.5f, 0.5f}, {0, 190}, {800, 90}}, "", 64);
    overlay->placementText_ = CreateText(card, "Placement", {{0.5f, 0.5f}, {0, 90}, {800, 60}}, "", 36);
    overlay->countdownText_ = CreateText(card, "Countdown", {{0.5f, 0.5f}, {0, -20}, {800, 110}}, "", 96);
    Button* close = CreateButton(card, "Close", {{0.5f, 0.5f}, {0, -190}, {460, 100}}, overlay->captions_.close);
    overlay->closeText_ = close->gameObject().transform().Find("Text")->gameObject().GetComponent<Text>();
    // Captions of any language stay on one line inside the button, with room at the ends.
    overlay->closeText_->fontSize = 44;
    // The current fontSize becomes the upper limit of the fit, so the button's 44 has to be set
    // before this loop; its text then ranges from 20 to 44.
    for (Text* t : {overlay->titleText_, overlay->closeText_}) {
        t->wrap = false;
        t->bestFit = true;
        t->maxSize = t->fontSize;
        t->minSize = 20;
    }
    overlay->closeText_->GetComponent<RectTransform>()->Stretch({28, 8}, {28, 8});
    close->onClick.AddListener(overlay, &DesktopOverlay::Close);
    card->SetActive(false);
    overlay->card_ = card;

    // The host keeps this callback, so it holds a handle and tests it on each call instead of
    // relying on the overlay still being there. Assigning it replaces an earlier listener.
    host.onAdvert = [h = overlay->HandleAs<DesktopOverlay>()](const std::string& placement, bool rewarded) {
        if (DesktopOverlay* o = h.get()) o->Show(placement, rewarded);
    };
    return overlay;
}

void DesktopOverlay::Show(const std::string& placement, bool rewarded) {
    if (!rewarded && !host_->config().interstitial) return;
    if (showing_ && rewarded_ && !rewarded) return;  // a video on screen is not covered by a card
    showing_ = true;
    rewarded_ = rewarded;
    remaining_ = rewarded ? kRewardedSeconds : kInterstitialSeconds;
    // RefreshTexts never computes a negative count, so -1 forces a full redraw. Without it, a new
    // video starting while the old card still reads 5 would keep the old placement text.
    shownSeconds_ = -1;
    placement_ = placement;
    card_->SetActive(true);
    Input::BlockGameTouches(true);
    RefreshTexts();
}

void DesktopOverlay::Hide() {
    showing_ = false;
    card_->SetActive(false);
    Input::BlockGameTouches(false);
}

void DesktopOverlay::Close() {
    if (!showing_) return;
    if (rewarded_) {
        if (remaining_ <= 0) host_->FinishRewardedVideo();
        else host_->AbandonRewardedVideo();
    }
    Hide();
}

void DesktopOverlay::SetCaptions(AdCaptions captions) {
    captions_ = std::move(captions);
    shownSeconds_ = -1;
    RefreshTexts();
}

void DesktopOverlay::RefreshTexts() {
    // Rounding up keeps 0.2 seconds on screen as 1, so zero appears just when remaining_ has run
    // out. That is the same condition Close uses to grant the reward, which keeps the collect
    // caption in step with it. The texts are touched once per whole second.
    int seconds = remaining_ > 0 ? static_cast<int>(std::ceil(remaining_)) : 0;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    titleText_->SetText(rewarded_ ? captions_.rewarded : captions_.advert);
    auto purpose = captions_.purposes.find(placement_);
    placementText_->SetText(purpose != captions_.purposes.end() ? purpose->second : "");
    countdownText_->SetText(seconds > 0 ? std::to_string(seconds) : "");
    closeText_->SetText(rewarded_ && seconds == 0 ? captions_.collect : captions_.close);
}

void DesktopOverlay::Update() {
    if (!showing_) return;
    // The video was reported or dropped some other way (a script's video-done).
    if (rewarded_ && !host_->pendingRewarded()) {
        Hide();
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
    RefreshTexts();
    // A plain card leaves by itself at zero, while a finished rewarded one waits for Close to
    // collect it.
    if (!rewarded_ && remaining_ <= 0) Hide();
}

}  // namespace vd
