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
    // The title, the game's picture under it and, at the foot, close beside the store.
    GameObject* panel = Child(shade, "Panel");
    auto* panelColumn = panel->AddComponent<BoxContainer>();
    panelColumn->vertical = true;
    panelColumn->padding = {0, 0, 20, 30};
    panelColumn->spacing = 10;
    Want(&CreateLabel(panel, "Title", {}, TextKeys::promo_title, 52)->gameObject(), {900, 80}, 0, false);
    GameObject* pictureObject = CreateUiObject(panel, "Image_Background", {});
    Want(pictureObject, {960, 540}, 0, false);
    auto* picture = pictureObject->AddComponent<RawImage>();
    Want(CreateUiObject(panel, "Gap", {}), {0, 30});
    BoxContainer* foot = CreateBox(panel, "Foot", false, 50);
    foot->mainAlign = LayoutAlign::Center;
    Want(&foot->gameObject(), {0, 100});
    Button* close = CreateHandlerButton(&foot->gameObject(), "CloseCrossPromotion", {{0.5f, 0.5f}, {0, 0}, {300, 100}},
                                        TextKeys::common_close, [promo] { promo->CloseCrossPromotion(); }, kGrey);
    Want(&close->gameObject(), {300, 100});
    // The store button's caption is the record's own text, so it carries no table key.
    Button* store = CreateButton(&foot->gameObject(), "OpenPlatformStore", {{0.5f, 0.5f}, {0, 0}, {440, 100}}, "", kGreen);
    Want(&store->gameObject(), {440, 100});
    Text* storeCaption = CreateText(&store->gameObject(), "Text", {}, StringExtension::Translate(TextKeys::promo_play), 40);
    storeCaption->GetComponent<RectTransform>()->Stretch({8, 4}, {8, 4});
    storeCaption->raycastTarget = false;
    store->onClick.AddListener(store, [promo] { promo->OpenPlatformStore(); });
    promo->Panel_CrossPromotion = H(shade);
    promo->Image_Background = picture->HandleAs<RawImage>();
    promo->buttonText = storeCaption->HandleAs<Text>();

    // The host decides whether these show: each hides itself on an answer of "-1", and the
    // others close up towards the foot. They stand in a column in the main panel's bottom-left
    // corner, under the left column and clear of Play at the top of its pulse.
    BoxContainer* links = CreateBox(mainPanel, "HostLinks", true, 16);
    links->mainAlign = LayoutAlign::End;
    links->crossAlign = LayoutAlign::Start;
    Want(&links->gameObject(), {0, 0})->ignore = true;  // out of the panel's own column
    links->GetComponent<RectTransform>()->Place({0, 0}, {20, 17}, {580, 300}, {0, 0});
    GameObject* column = &links->gameObject();
    struct HostButton {
        const char* name;
        const char* key;
    };
    const HostButton buttons[] = {
        {"MoreGamePanel", TextKeys::panel_more_games},
        {"PolicyPanel", TextKeys::panel_privacy_policy},
        {"ZhuxiaoPanel", TextKeys::panel_account_cancel},
    };
    for (const HostButton& hb : buttons) {
        Button* b = CreateButton(column, hb.name, {{0.5f, 0.5f}, {0, 0}, {310, 64}}, "", kGrey);
        Want(&b->gameObject(), {310, 64}, 0, false);
        Text* caption = CreateLabel(&b->gameObject(), "Text", {}, hb.key, 28);
        caption->GetComponent<RectTransform>()->Stretch({8, 4}, {8, 4});
        caption->raycastTarget = false;
    }
    Text* mail = CreateLabel(column, "EmailPanel", {}, TextKeys::panel_support_mail, 28, TextAnchor::MiddleLeft);
    Want(&mail->gameObject(), {580, 56}, 0, false);
    mail->gameObject().AddComponent<EmailManager>()->EmailNum = mail->HandleAs<Text>();
    // Added after the buttons exist: each registers its click on the button of its own object.
    Child(column, "MoreGamePanel")->AddComponent<MoreGameManager>();
    Child(column, "PolicyPanel")->AddComponent<PolicyManager>();
    Child(column, "ZhuxiaoPanel")->AddComponent<ZhuxiaoManager>();
}

}  // namespace vd
