/*
 * Implements the controls of the user interface: buttons, toggles, sliders, one-line text fields
 * and drag areas. Pointer handlers change a control's state, bring its visuals up to date and then
 * notify listeners. Selectable supplies what the clickable controls share: registration on the
 * rectangle, the pointers holding it and the tint. A focused InputField also reads typed input
 * each frame and edits a list of codepoints with a caret and a selection anchor; InputCaret draws
 * both from the text's layout.
 */
#include "platform/ui/controls.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_system.h"
#include "platform/resources/utf8.h"

namespace vd {

// Selectable

void Selectable::Awake() {
    RequireRect(gameObject())->selectable = this;
    // A graphic assigned beforehand is kept; otherwise the object's own is used, if it has one.
    if (!targetGraphic) {
        if (auto* g = GetComponent<Graphic>()) targetGraphic = g->HandleAs<Graphic>();
    }
}

void Selectable::OnDestroy() {
    // Clears the link only if it still points here, so another control that has taken over the
    // rectangle keeps its place.
    if (auto* r = GetComponent<RectTransform>(); r && r->selectable == this) r->selectable = nullptr;
}

void Selectable::OnDisable() { pressers_.clear(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, so a control switched off under a finger shows it at once.
    g->tint = !interactable ? disabledTint : pressed() ? pressedTint : normalTint;
}

// Holds each pointer id at most once, so a single RemovePresser clears it however often it was
// added.
void Selectable::AddPresser(int id) {
    if (std::find(pressers_.begin(), pressers_.end(), id) == pressers_.end()) pressers_.push_back(id);
}

// The result tells whether this pointer was holding the control; Button relies on it to announce a
// release only after a press.
bool Selectable::RemovePresser(int id) {
    auto it = std::find(pressers_.begin(), pressers_.end(), id);
    if (it == pressers_.end()) return false;
    pressers_.erase(it);
    return true;
}

// Button

void Button::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    AddPresser(e.pointerId);
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // A press that was announced is always released, even if the button was made
    // non-interactable meanwhile: a held pedal must not stay down.
    if (RemovePresser(e.pointerId)) onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

// Toggle

void Toggle::Awake() {
    Selectable::Awake();
    // Brings the checkmark in line with the starting value, which no setter has shown yet.
    Show();
}

void Toggle::Show() {
    if (GameObject* c = checkmark.get()) c->SetActive(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    // Stops here when nothing changes, so a listener that sets the same value again does not start
    // a loop. The new state is in place before listeners hear of it.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable) SetIsOn(!isOn_);
}

// Slider

void Slider::Awake() {
    Selectable::Awake();
    // Fits the starting value to the range without notifying. Set redraws only on a change, so the
    // visuals need their own update for a value that already fits.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Ends in reverse order work: from 10 to 0, a value of 4
    // gives 0.6.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

// Returns whether the value changed; a non-finite one is ignored. The ends are sorted first
// because std::clamp needs the lower one first, and minValue may be the larger.
bool Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return false;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return false;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
    return true;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Places fill and handle through their anchors, as fractions of the parent, so they follow its
// size. At n = 0.25 the fill covers 0 to 0.25 from left to right, and 0.75 to 1 from right to
// left.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {1, 1};
        if (reverse) f->anchorMin[axis] = 1 - n;
        else f->anchorMax[axis] = n;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {0, 0};
        h->anchorMax = {1, 1};
        // Both anchors meet at one spot along the slide axis, while the handle still spans the
        // other axis.
        h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1 - n : n;
    }
}

// The rectangle that pointers are measured in: the parent of the handle, or else of the fill,
// because the anchors set in UpdateVisuals are fractions of that parent. The slider's own
// rectangle serves when neither parent is laid out.
RectTransform* Slider::SlideArea() {
    for (RectTransform* r : {handleRect.get(), fillRect.get()}) {
        if (!r) continue;
        if (Transform* p = r->transform().parent()) {
            if (auto* area = p->gameObject().GetComponent<RectTransform>(); area && area->laidOut()) return area;
        }
    }
    return GetComponent<RectTransform>();
}

// Turns a screen point into a value. In an area from 0 to 200, a local position of 50 gives n =
// 0.25; on a range of 0 to 10 that is 2.5, or 7.5 in a reversed direction.
void Slider::FollowPointer(Vec2 screen) {
    RectTransform* area = SlideArea();
    if (!area || !area->laidOut()) return;
    Vec2 local = area->ScreenToLocal(screen) - grabOffset_;
    const UiRect& r = area->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    float span = r.max[axis] - r.min[axis];
    // An area without extent has no fraction to give, and the division below needs a span above
    // zero.
    if (span <= 0) return;
    float n = Clamp01((local[axis] - r.min[axis]) / span);
    if (reverse) n = 1 - n;
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    AddPresser(e.pointerId);
    // Reset on each press, or the offset of an earlier handle grab would shift a jump.
    grabOffset_ = Vec2(0.0f);
    // Grabbing the handle keeps it under the finger; a press elsewhere jumps there.
    RectTransform* h = handleRect.get();
    if (h && h->laidOut() && h->gameObject().activeInHierarchy() && h->ContainsScreenPoint(e.position)) {
        RectTransform* area = SlideArea();
        // Both points are taken in the slide area's space, the one FollowPointer subtracts this
        // offset in. The value does not change until the pointer moves.
        grabOffset_ = area->ScreenToLocal(e.position) - area->ScreenToLocal(h->ScreenCenter());
        return;
    }
    FollowPointer(e.position);
}

void Slider::OnPointerUp(const PointerEventData& e) { RemovePresser(e.pointerId); }

void Slider::OnDrag(const PointerEventData& e) {
    if (!interactable) return;
    FollowPointer(e.position);
}

// InputField

void InputField::Awake() {
    Selectable::Awake();
    Refresh();
}

// The text is held twice, as codepoints for editing and as UTF-8 for display and listeners. text_
// is rebuilt after the cut so that the two agree; the limit counts codepoints, not bytes.
void InputField::SetTextWithoutNotify(const std::string& utf8) {
    cps_ = utf8::ToCodepoints(utf8);
    if (characterLimit > 0 && static_cast<int>(cps_.size()) > characterLimit) cps_.resize(static_cast<std::size_t>(characterLimit));
    text_ = utf8::FromCodepoints(cps_);
    // The caret stays put unless the text is now too short for it, and any selection is dropped.
    caret_ = anchor_ = std::min(caret_, static_cast<int>(cps_.size()));
    Refresh();
}

void InputField::SetText(const std::string& utf8) {
    std::string before = text_;
    SetTextWithoutNotify(utf8);
    // Compares the stored text, not the argument: a string that the limit cuts down to the old
    // text notifies nobody.
    if (text_ != before) onValueChanged.Invoke(text_);
}

// Positions are the gaps between codepoints, so n itself is valid. The anchor may lie after the
// caret; code that needs a range sorts the two.
void InputField::SetSelection(int anchor, int caret) {
    int n = static_cast<int>(cps_.size());
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(caret, 0, n);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    // Depends on both text and focus, which is why focus changes call Refresh as well as edits.
    if (GameObject* p = placeholder.get()) p->SetActive(cps_.empty() && !focused_);
}

// Edits by key or paste end here once cps_ is final. text_ must be rebuilt first, since the
// display and the listeners read it.
void InputField::Changed() {
    text_ = utf8::FromCodepoints(cps_);
    lastEdit_ = Time::unscaledTime();
    Refresh();
    onValueChanged.Invoke(text_);
}

// Erases from the lower end up to the higher, or nothing when they are equal. text_ is left stale,
// so the caller has to finish with Changed.
void InputField::DeleteSelection() {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    cps_.erase(cps_.begin() + a, cps_.begin() + b);
    caret_ = anchor_ = a;
}

void InputField::Insert(const std::string& utf8) {
    std::vector<char32_t> in;
    for (char32_t c : utf8::ToCodepoints(utf8)) {
        // One line: control characters (and line breaks) have no place in it.
        if (c >= 0x20 && c != 0x7F) in.push_back(c);
    }
    // Noted before the deletion: input with nothing usable in it still removes a selection, but
    // without one it must not count as an edit.
    bool hadSelection = anchor_ != caret_;
    if (in.empty() && !hadSelection) return;
    DeleteSelection();
    if (characterLimit > 0) {
        // Measured after the selection is gone. With a limit of 10, a full field and 3 codepoints
        // selected, a paste of 5 keeps its first 3.
        int room = characterLimit - static_cast<int>(cps_.size());
        if (room < static_cast<int>(in.size())) in.resize(static_cast<std::size_t>(std::max(0, room)));
    }
    cps_.insert(cps_.begin() + caret_, in.begin(), in.end());
    caret_ = anchor_ = caret_ + static_cast<int>(in.size());
    Changed();
}

void InputField::PressKey(vd::Key key, bool shift, bool ctrl) {
    int n = static_cast<int>(cps_.size());
    // Without shift the anchor follows and the selection ends; with shift it stays, and the
    // selection stretches to the caret.
    auto moveTo = [&](int to) {
        caret_ = std::clamp(to, 0, n);
        if (!shift) anchor_ = caret_;
        lastEdit_ = Time::unscaledTime();
    };
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
            if (anchor_ != caret_) {
                DeleteSelection();
            } else if (key == Key::Backspace && caret_ > 0) {
                // The caret steps back first and the codepoint it then stands before is erased:
                // from 3 it moves to 2 and index 2 goes.
                cps_.erase(cps_.begin() + --caret_);
                anchor_ = caret_;
            } else if (key == Key::Delete && caret_ < n) {
                cps_.erase(cps_.begin() + caret_);
            } else {
                // At the edge of the text there is nothing to delete, so listeners hear nothing.
                return;
            }
            Changed();
            break;
        case Key::Left:
            // An arrow without shift leaves a selection at the edge on its side instead of moving
            // one step from the caret.
            if (!shift && anchor_ != caret_) moveTo(std::min(anchor_, caret_));
            else moveTo(caret_ - 1);
            break;
        case Key::Right:
            if (!shift && anchor_ != caret_) moveTo(std::max(anchor_, caret_));
            else moveTo(caret_ + 1);
            break;
        case Key::Home: moveTo(0); break;
        case Key::End: moveTo(n); break;
        case Key::A:
            if (ctrl) SetSelection(0, n);
            break;
        case Key::C:
        case Key::X:
            // The clipboard needs SDL's video part. The check covers cutting too, so text is not
            // removed when it could not be copied.
            if (ctrl && anchor_ != caret_ && SDL_WasInit(SDL_INIT_VIDEO)) {
                int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
                SDL_SetClipboardText(utf8::FromCodepoints({cps_.begin() + a, cps_.begin() + b}).c_str());
                if (key == Key::X) {
                    DeleteSelection();
                    Changed();
                }
            }
            break;
        case Key::V:
            if (ctrl && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
                char* clip = SDL_GetClipboardText();
                if (clip) Insert(clip);
                // SDL returns an allocated copy that the caller has to free.
                SDL_free(clip);
            }
            break;
        case Key::Return:
        case Key::Escape:
            EndEdit();
            break;
        default: break;
    }
}

void InputField::Update() {
    if (!focused_) return;
    if (!interactable) {
        EndEdit();
        return;
    }
    for (const TypedInput& t : Input::typed()) {
        // Return or Escape can end the edit halfway through the batch, or a listener may; the
        // remaining keys must then not reach the field.
        if (!focused_) break;
        if (t.key == Key::Unknown) Insert(t.text);
        else PressKey(t.key, t.shift, t.ctrl);
    }
    KeepCaretInView();
}

// Scrolls no further than needed, in layout pixels. With a box of 100 and the caret at 150, scroll
// becomes 150 - 100 + 2 = 52, which keeps 2 pixels free for the caret itself.
void InputField::KeepCaretInView() {
    Text* t = textComponent.get();
    auto* rt = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!rt || !rt->laidOut()) return;
    const TextLayout& L = t->Layout(*rt);
    float box = rt->rect().size().x * rt->canvasScale();
    float x = L.carets.empty() ? 0 : L.carets[static_cast<std::size_t>(std::min<int>(caret_, static_cast<int>(L.carets.size()) - 1))].x;
    float scroll = t->scrollX;
    if (x - scroll > box - 2) scroll = x - box + 2;
    if (x - scroll < 0) scroll = x;
    // Never scrolled past the end once the text is shorter again.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, L.extent.x - box + 2));
    if (x - scroll < 0) scroll = std::max(0.0f, x);
    t->scrollX = scroll;
}

// Finds the caret position nearest to a screen point, first by line and then by x. Without a
// laid-out text it answers with the end of the text.
int InputField::CaretAt(Vec2 screen) {
    Text* t = textComponent.get();
    if (!t) return static_cast<int>(cps_.size());
    auto* rt = t->GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return static_cast<int>(cps_.size());
    const TextLayout& L = t->Layout(*rt);
    Vec2 local = rt->ScreenToLocal(screen);
    float scale = rt->canvasScale();
    // Converts to layout pixels: x includes the part scrolled away, and y is turned over because
    // the rectangle counts upwards while the layout counts down from its top.
    float bx = (local.x - rt->rect().min.x) * scale + t->scrollX, by = (rt->rect().max.y - local.y) * scale;
    int line = 0;
    if (!L.lineTops.empty() && L.lineHeight > 0) {
        // A point above or below the text takes the first or last line.
        line = std::clamp(static_cast<int>(std::floor((by - L.lineTops[0]) / L.lineHeight)), 0,
                          static_cast<int>(L.lineTops.size()) - 1);
    }
    int best = static_cast<int>(cps_.size());
    float bestDist = 1e30f;
    for (std::size_t i = 0; i < L.carets.size(); ++i) {
        if (L.carets[i].line != line) continue;
        float d = std::fabs(L.carets[i].x - bx);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return std::min(best, static_cast<int>(cps_.size()));
}

void InputField::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    int at = CaretAt(e.position);
    bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    caret_ = at;
    // With shift held the anchor stays, so the press extends the selection.
    if (!shift) anchor_ = at;
    lastEdit_ = Time::unscaledTime();
}

void InputField::OnDrag(const PointerEventData& e) {
    if (!interactable || !focused_) return;
    // Only the caret moves, so the drag selects from where the press put the anchor.
    caret_ = CaretAt(e.position);
    KeepCaretInView();
}

void InputField::OnSelect() {
    focused_ = true;
    lastEdit_ = Time::unscaledTime();
    Input::SetTextInputActive(true);
    Refresh();
}

void InputField::OnDeselect() {
    // Lets an edit end only once, so onEndEdit is not invoked twice when both ways of ending meet.
    if (!focused_) return;
    focused_ = false;
    // Back at the start, so that KeepCaretInView scrolls the text to its beginning.
    anchor_ = caret_ = 0;
    KeepCaretInView();
    Input::SetTextInputActive(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::EndEdit() {
    if (!focused_) return;
    UiSystem* ui = UiSystem::Current();
    // While the event system has this field selected, the selection is cleared there, so that it
    // does not go on naming a field that is no longer edited.
    if (ui && ui->eventSystem().selected() == this) ui->eventSystem().SetSelected(nullptr);
    else OnDeselect();
}

void InputCaret::Paint(UiPainter& p, const RectTransform& rt) {
    InputField* f = field.get();
    if (!f || !f->isFocused()) return;
    Text* t = f->textComponent.get();
    auto* trt = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!trt || !trt->laidOut()) return;
    const TextLayout& L = t->Layout(*trt);
    if (L.carets.empty()) return;
    // Drawn in this element's space; the text's rectangle is expected to match it.
    (void)rt;
    // Layout measures are in scaled pixels, the rectangle in canvas units: at a scale of 2, an x
    // of 40 lies 20 units from the left.
    float inv = 1.0f / trt->canvasScale();
    UiRect r = trt->rect();
    r.min.x -= t->scrollX * inv;  // the caret scrolls with the letters
    // Clamped because the layout may hold fewer stops than the position asks for.
    auto stop = [&](int i) { return L.carets[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(L.carets.size()) - 1))]; };
    auto lineTop = [&](int line) { return L.lineTops.empty() ? 0.0f : L.lineTops[static_cast<std::size_t>(line)]; };
    int a = std::min(f->selectionAnchor(), f->caretPosition()), b = std::max(f->selectionAnchor(), f->caretPosition());
    // Put back at the end, or whatever is painted next would be cut to this text.
    const ClipRect previous = p.list.clip();
    if (t->clipToRect) {
        Vec2 c0 = p.ToDraw(trt->rect().min), c1 = p.ToDraw(trt->rect().max);
        Vec2 mn = glm::min(c0, c1), mx = glm::max(c0, c1);
        // a hair wider, so the caret at either end still shows
        p.list.SetClip({static_cast<int>(mn.x) - 2, static_cast<int>(mn.y), static_cast<int>(mx.x - mn.x) + 4, static_cast<int>(mx.y - mn.y) + 1});
    }
    if (a != b) {
        std::uint32_t sel = PackRGBA(selectionColor);
        for (int i = a; i < b; ++i) {
            CaretStop s0 = stop(i), s1 = stop(i + 1);
            // One box per codepoint. When the next stop is on another line its x is of no use
            // here, so a stub of 4 pixels marks the line's end.
            float x1 = s1.line == s0.line ? s1.x : s0.x + 4;
            float top = lineTop(s0.line);
            p.Rect({}, {r.min.x + s0.x * inv, r.max.y - (top + L.lineHeight) * inv}, {r.min.x + x1 * inv, r.max.y - top * inv},
                   {0, 0}, {1, 1}, sel);
        }
    }
    double since = Time::unscaledTime() - f->lastEditTime();
    // Shown for the first half of each second since the last edit, so the caret is visible right
    // after typing or moving.
    if (std::fmod(since, 1.0) < 0.5) {
        CaretStop s = stop(f->caretPosition());
        float top = lineTop(s.line);
        float x = r.min.x + s.x * inv;
        // 2 layout pixels wide, the space KeepCaretInView leaves at the right edge.
        p.Rect({}, {x, r.max.y - (top + L.lineHeight) * inv}, {x + 2 * inv, r.max.y - top * inv}, {0, 0}, {1, 1}, TintedColor());
    }
    p.list.SetClip(previous);
}

// DragArea

void DragArea::OnBeginDrag(const PointerEventData& e) {
    dragging = true;
    position = e.position;
    ++dragCount;
}

void DragArea::OnDrag(const PointerEventData& e) {
    // The movement of the latest event alone, not a sum; it keeps its value until the next event
    // or the end of the drag.
    lastDelta = e.delta;
    position = e.position;
}

void DragArea::OnEndDrag(const PointerEventData& e) {
    dragging = false;
    lastDelta = Vec2(0.0f);
    position = e.position;
}

}  // namespace vd
