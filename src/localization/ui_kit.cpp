/*
 * Builds interface pieces out of platform widgets and ties their wording to table keys. Labels
 * start empty and get a UILocalization component; buttons, panel heads and the loading overlay all
 * take their text through CreateLabel. The two full-screen backdrops are returned inactive, so the
 * caller must activate them.
 */
#include "localization/ui_kit.h"

#include <algorithm>

#include "localization/text_keys.h"
#include "localization/ui_localization.h"
#include "platform/core/game_object.h"
#include "platform/ui/containers.h"
#include "platform/ui/sprites.h"

namespace vd {

Text* CreateLabel(GameObject* parent, const std::string& name, const Box& box, const char* key, int fontSize,
                  TextAnchor alignment) {
    Text* t = CreateText(parent, name, box, "", fontSize, alignment);
    // Key is a std::string, so the key passed in must not be null.
    t->gameObject().AddComponent<UILocalization>()->Key = key;
    return t;
}

Button* CreateHandlerButton(GameObject* parent, const std::string& handler, const Box& box, const char* captionKey,
                            std::function<void()> onClick, const Vec4& color) {
    Button* b = CreateButton(parent, handler, box, "", color);
    // The caption starts at 40 percent of the button's height, capped at 44: a height of 100 gives
    // 40, and 200 gives 44.
    Text* caption = CreateLabel(&b->gameObject(), "Text", {}, captionKey, static_cast<int>(std::min(44.0f, box.size.y * 0.4f)));
    // A long caption takes a second line before it shrinks, and shrinks no further than a size
    // still read at arm's length on the smallest screen.
    caption->GetComponent<RectTransform>()->Stretch({kCaptionMargin, 4}, {kCaptionMargin, 4});
    caption->wrap = true;
    caption->bestFit = true;
    caption->maxSize = caption->fontSize;
    // Keeps the minimum from exceeding the maximum: a button 60 high starts at 24, below
    // kReadableCaption, so both limits become 24.
    caption->minSize = std::min(caption->fontSize, kReadableCaption);
    caption->raycastTarget = false;
    b->onClick.AddListener(b, std::move(onClick));
    return b;
}

void PanelHead(GameObject* column, const std::string& back, const char* titleKey, std::function<void()> run) {
    GameObject* row = &CreateBox(column, "Head", false, 30)->gameObject();
    Want(row, {0, 110});
    Button* b = CreateHandlerButton(row, back, {{0.5f, 0.5f}, {0, 0}, {260, 100}}, TextKeys::common_back, std::move(run), Palette::kGrey);
    Want(&b->gameObject(), {260, 100});
    // The weight of 1 lets the title take the width left over.
    Want(&CreateLabel(row, "Title", {}, titleKey, 72)->gameObject(), {0, 110}, 1);
    Want(CreateUiObject(row, "CoinRoom", {}), {420, 0});
}

GameObject* CreateModalPanel(GameObject* canvas, const std::string& name, Vec2 size, const Vec4& color) {
    UiImage* shade = CreateImage(canvas, name, {}, {0, 0, 0, 0.55f});
    shade->GetComponent<RectTransform>()->Stretch();
    UiImage* panel = CreateImage(&shade->gameObject(), "Panel", {{0.5f, 0.5f}, {0, 0}, size}, color, Sprites::RoundedPanel());
    panel->type = ImageType::Sliced;
    // Hiding the backdrop hides the panel inside it too.
    shade->gameObject().SetActive(false);
    return &shade->gameObject();
}

void CaptionOf::LateUpdate() {
    // An expired handle yields null, which counts as not showing.
    Text* shown = value.get();
    const bool want = shown && shown->isActiveAndEnabled() && !shown->text().empty();
    // SetActive is called only when the state differs.
    if (GameObject* c = caption.get(); c && c->activeSelf() != want) c->SetActive(want);
}

GameObject* CreateLoadingOverlay(GameObject* canvas) {
    UiImage* shade = CreateImage(canvas, "loading", {}, {0.05f, 0.06f, 0.09f, 0.92f});
    shade->GetComponent<RectTransform>()->Stretch();
    CreateLabel(&shade->gameObject(), "LoadingText", {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "loading_text", 64);
    shade->gameObject().SetActive(false);
    return &shade->gameObject();
}

}  // namespace vd
