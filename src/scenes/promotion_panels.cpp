#include "scenes/promotion_panels.h"

#include "ads/cross_promotion.h"
#include "ads/host_panels.h"
#include "localization/localization_service.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/containers.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "localization/ui_kit.h"

namespace vd {

using namespace Palette;

// Where the record lives; the desktop host's config can point elsewhere ("promotionUrl").
constexpr const char* kPromotionRecordUrl = "https://promo.velmoragames.com/drive/promotion.json";

GameObject* Child(GameObject* parent, const char* name) {
    Transform* t = parent->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

void BuildPromotionPanels(GameObject* controller, GameObject* canvas, GameObject* mainPanel) {
    auto* promo = controller->AddComponent<CrossPromotion>();
    promo->jsonRawURL = kPromotionRecordUrl;

    GameObject* shade = CreateModalPanel(canvas, "Panel_CrossPromotion", {1100, 820}, kPanel);
    GameObject* panel = Child(shade, "Panel");
    CreateLabel(panel, "Title", {{0.5f, 1}, {0, -60}, {900, 80}}, TextKeys::promo_title, 52);
    auto* picture = CreateUiObject(panel, "Image_Background", {{0.5f, 0.5f}, {0, 30}, {960, 540}})->AddComponent<RawImage>();
    // The store button's caption is the record's own text, so it carries no table key.
    Button* store = CreateButton(panel, "OpenPlatformStore", {{0.5f, 0}, {140, 80}, {440, 100}}, "", kGreen);
    Text* storeCaption = CreateText(&store->gameObject(), "Text", {}, StringExtension::Translate(TextKeys::promo_play), 40);
    storeCaption->GetComponent<RectTransform>()->Stretch({8, 4}, {8, 4});
    storeCaption->raycastTarget = false;
    store->onClick.AddListener(store, [promo] { promo->OpenPlatformStore(); });
    CreateHandlerButton(panel, "CloseCrossPromotion", {{0.5f, 0}, {-280, 80}, {300, 100}}, TextKeys::common_close,
                        [promo] { promo->CloseCrossPromotion(); }, kGrey);
    promo->Panel_CrossPromotion = H(shade);
    promo->Image_Background = picture->HandleAs<RawImage>();
    promo->buttonText = storeCaption->HandleAs<Text>();

    // The host decides whether these show: each hides itself on an answer of "-1". They sit in
    // the main panel's bottom-left corner, under the left column and clear of Play at the top
    // of its pulse.
    Text* mail = CreateLabel(mainPanel, "EmailPanel", {{0, 0}, {310, 45}, {580, 56}}, TextKeys::panel_support_mail, 28,
                             TextAnchor::MiddleLeft);
    mail->gameObject().AddComponent<EmailManager>()->EmailNum = mail->HandleAs<Text>();
    mail->gameObject().AddComponent<LayoutElement>()->ignore = true;
    struct HostButton {
        const char* name;
        const char* key;
        Vec2 at;
    };
    const HostButton buttons[] = {
        {"MoreGamePanel", TextKeys::panel_more_games, {180, 285}},
        {"PolicyPanel", TextKeys::panel_privacy_policy, {180, 205}},
        {"ZhuxiaoPanel", TextKeys::panel_account_cancel, {180, 125}},
    };
    for (const HostButton& hb : buttons) {
        Button* b = CreateButton(mainPanel, hb.name, {{0, 0}, hb.at, {310, 64}}, "", kGrey);
        b->gameObject().AddComponent<LayoutElement>()->ignore = true;  // placed in the corner, out of the columns
        Text* caption = CreateLabel(&b->gameObject(), "Text", {}, hb.key, 28);
        caption->GetComponent<RectTransform>()->Stretch({8, 4}, {8, 4});
        caption->raycastTarget = false;
    }
    // Added after the buttons exist: each registers its click on the button of its own object.
    Child(mainPanel, "MoreGamePanel")->AddComponent<MoreGameManager>();
    Child(mainPanel, "PolicyPanel")->AddComponent<PolicyManager>();
    Child(mainPanel, "ZhuxiaoPanel")->AddComponent<ZhuxiaoManager>();
}

}  // namespace vd
