/*
 * Assembles widgets out of smaller pieces: CreateUiObject makes a placed rectangle, CreateImage
 * and CreateText put a graphic on one, and the button, slider, toggle and input field are composed
 * from those. The composite builders make their visible parts first, then add the control and
 * point its handles at them. Where a control has a starting value, it is set last, through the
 * variant that does not notify. Parts that should follow the widget's size get an empty Box and
 * are then stretched over their parent with margins.
 */
#include "platform/ui/widgets.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vd {

// Unlike the other builders this one makes an object without a parent, which is why it needs the
// world passed in.
GameObject* CreateCanvas(World& world, const std::string& name, int sortOrder) {
    GameObject* o = world.CreateObject(name);
    RequireRect(*o);
    o->AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

// The world comes from the parent, so the parent must not be null; that holds for each builder
// that goes through here.
GameObject* CreateUiObject(GameObject* parent, const std::string& name, const Box& box) {
    GameObject* o = parent->world().CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place(box.anchor, box.position, box.size);
    return o;
}

UiImage* CreateImage(GameObject* parent, const std::string& name, const Box& box, const Vec4& color, const Sprite& sprite) {
    GameObject* o = CreateUiObject(parent, name, box);
    auto* img = o->AddComponent<UiImage>();
    img->color = color;
    img->sprite = sprite;
    // A border on any side switches to slicing, so rounded corners keep their shape at any box
    // size. Without a sprite or a border the type stays at its default.
    if (sprite && sprite.border != Vec4(0)) img->type = ImageType::Sliced;
    return img;
}

Text* CreateText(GameObject* parent, const std::string& name, const Box& box, const std::string& text, int fontSize,
                 TextAnchor alignment) {
    GameObject* o = CreateUiObject(parent, name, box);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* CreateButton(GameObject* parent, const std::string& name, const Box& box, const std::string& label, const Vec4& color) {
    UiImage* bg = CreateImage(parent, name, box, color, Sprites::RoundedPanel());
    auto* b = bg->gameObject().AddComponent<Button>();
    b->targetGraphic = bg->HandleAs<Graphic>();
    // An empty label creates no "Text" child at all, so code that looks the child up has to expect
    // none.
    if (!label.empty()) {
        Text* t = CreateText(&bg->gameObject(), "Text", {}, label, 30);
        t->GetComponent<RectTransform>()->Stretch({8, 4}, {8, 4});
    }
    return b;
}

Slider* CreateSlider(GameObject* parent, const std::string& name, const Box& box, float minValue, float maxValue, float value) {
    GameObject* o = CreateUiObject(parent, name, box);
    GameObject* bg = &CreateImage(o, "Background", {}, {0.15f, 0.15f, 0.18f, 1}, Sprites::RoundedPanel())->gameObject();
    // Margins of 30% above and below leave the bar the middle 40% of the height: a slider 50 high
    // gets margins of 15 and a bar of 20.
    bg->GetComponent<RectTransform>()->Stretch({0, box.size.y * 0.3f}, {0, box.size.y * 0.3f});
    GameObject* fillArea = CreateUiObject(o, "Fill Area", {});
    fillArea->GetComponent<RectTransform>()->Stretch({10, box.size.y * 0.3f}, {10, box.size.y * 0.3f});
    UiImage* fill = CreateImage(fillArea, "Fill", {}, {0.25f, 0.65f, 1.0f, 1}, Sprites::RoundedPanel());
    fill->GetComponent<RectTransform>()->Stretch();
    GameObject* handleArea = CreateUiObject(o, "Handle Slide Area", {});
    // The same side margin of 10 as the fill area, so the handle and the end of the fill travel
    // over the same span.
    handleArea->GetComponent<RectTransform>()->Stretch({10, 0}, {10, 0});
    UiImage* handle = CreateImage(handleArea, "Handle", {}, {0.95f, 0.95f, 0.95f, 1}, Sprites::Circle());
    RectTransform* hr = handle->GetComponent<RectTransform>();
    // The handle is as wide as the slider is tall.
    hr->sizeDelta = {box.size.y, 0};
    auto* s = o->AddComponent<Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->targetGraphic = handle->HandleAs<Graphic>();
    s->fillRect = fill->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    s->handleRect = hr->HandleAs<RectTransform>();
    // An invisible surface over the whole slider takes the presses.
    auto* hit = o->AddComponent<UiImage>();
    hit->color = {0, 0, 0, 0};
    // Comes after the range and the two rectangles are set, so the starting value meets the final
    // range and not the defaults.
    s->SetValueWithoutNotify(value);
    return s;
}

Toggle* CreateToggle(GameObject* parent, const std::string& name, const Box& box, const std::string& label, bool on) {
    GameObject* o = CreateUiObject(parent, name, box);
    auto* hit = o->AddComponent<UiImage>();
    // Transparent, but it covers the whole widget, so a press on the label counts as well as one
    // on the box.
    hit->color = {0, 0, 0, 0};
    float side = box.size.y;
    // Anchored to the middle of the left edge and moved right by half its side: at a height of 40
    // the centre sits at 20 and the box spans 0 to 40.
    UiImage* frame = CreateImage(o, "Background", {{0, 0.5f}, {side * 0.5f, 0}, {side, side}}, {0.9f, 0.9f, 0.92f, 1},
                                 Sprites::RoundedPanel());
    UiImage* check = CreateImage(&frame->gameObject(), "Checkmark", {{0.5f, 0.5f}, {0, 0}, {side * 0.8f, side * 0.8f}},
                                 {0.1f, 0.6f, 0.2f, 1}, Sprites::CheckMark());
    Text* t = CreateText(o, "Label", {}, label, 28, TextAnchor::MiddleLeft);
    // The label starts 12 past the box, at 52 for a height of 40.
    t->GetComponent<RectTransform>()->Stretch({side + 12, 0}, {0, 0});
    auto* tg = o->AddComponent<Toggle>();
    tg->targetGraphic = frame->HandleAs<Graphic>();
    tg->checkmark = check->gameObject().handle();
    // The checkmark handle has to be set before this, so that the starting state has a mark to
    // show or hide.
    tg->SetIsOnWithoutNotify(on);
    return tg;
}

InputField* CreateInputField(GameObject* parent, const std::string& name, const Box& box, const std::string& placeholder,
                             int characterLimit) {
    UiImage* bg = CreateImage(parent, name, box, {1, 1, 1, 1}, Sprites::RoundedPanel());
    GameObject* o = &bg->gameObject();
    Text* ph = CreateText(o, "Placeholder", {}, placeholder, 28, TextAnchor::MiddleLeft);
    ph->color = {0.5f, 0.5f, 0.5f, 1};
    ph->wrap = false;
    ph->GetComponent<RectTransform>()->Stretch({14, 6}, {14, 6});
    Text* t = CreateText(o, "Text", {}, "", 28, TextAnchor::MiddleLeft);
    t->color = {0.05f, 0.05f, 0.08f, 1};
    t->wrap = false;
    // With wrapping off the text stays on one line, and clipping cuts what runs past the field's
    // edge.
    t->clipToRect = true;
    t->GetComponent<RectTransform>()->Stretch({14, 6}, {14, 6});
    GameObject* caretObj = CreateUiObject(o, "Caret", {});
    // The caret has the same margins as the text and the placeholder; change them together or the
    // caret no longer lines up with the letters.
    caretObj->GetComponent<RectTransform>()->Stretch({14, 6}, {14, 6});
    auto* caret = caretObj->AddComponent<InputCaret>();
    caret->color = {0.05f, 0.05f, 0.08f, 1};
    auto* f = o->AddComponent<InputField>();
    f->targetGraphic = bg->HandleAs<Graphic>();
    f->textComponent = t->HandleAs<Text>();
    f->placeholder = ph->gameObject().handle();
    f->characterLimit = characterLimit;
    // The caret and the field belong together, but the field is added last, so the caret's link
    // can only be made here.
    caret->field = f->HandleAs<InputField>();
    return f;
}

}  // namespace vd
