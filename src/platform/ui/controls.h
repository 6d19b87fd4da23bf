#pragma once
// The interactive widgets: buttons, toggles, sliders, text fields and drag areas.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"

namespace vd {

// A list of listeners. A listener bound to an owner is skipped once the owner is gone; the
// list may change while it runs (the change applies from the next call).
template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> fn) { entries_.push_back({{}, std::move(fn)}); }
    void AddListener(Component* owner, std::function<void(Args...)> fn) {
        entries_.push_back({owner ? owner->HandleAs<Component>() : Handle<Component>(), std::move(fn)});
    }
    template <class C>
    void AddListener(C* owner, void (C::*method)()) {
        AddListener(owner, [owner, method](Args...) { (owner->*method)(); });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t listenerCount() const { return entries_.size(); }
    void Invoke(Args... args) const {
        std::vector<Entry> copy = entries_;
        for (const Entry& e : copy) {
            if (e.owner.bound() && !e.owner.get()) continue;
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        Handle<Component> owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> entries_;
};

// Interactable state and its look: the target graphic is tinted while pressed and greyed out
// while not interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    // false: the keyboard and pad focus passes it by (controls held while driving: pedals,
    // steering arrows, the in-car switches).
    bool navigable = true;
    Handle<Graphic> targetGraphic;  // default: the graphic on this object
    Vec4 normalTint{1, 1, 1, 1};
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    bool pressed() const { return !pressers_.empty(); }
    // The layout pass calls this before drawing.
    void ApplyTint();
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    std::vector<int> pressers_;  // pointers holding it down
    void AddPresser(int id);
    bool RemovePresser(int id);
};

class Button : public Selectable, public PointerHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;    // a pointer went down on it
    UiEvent<> onRelease;  // that pointer went up (anywhere)

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
};

class Toggle : public Selectable, public PointerHandler {
public:
    UiEvent<bool> onValueChanged;
    Handle<GameObject> checkmark;  // shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Show();
    bool isOn_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public PointerHandler, public DragTarget {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect, handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamped (and rounded for whole numbers); listeners hear of every change, also from code.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool useDragThreshold() const override { return false; }

private:
    bool Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vec2 screen);
    RectTransform* SlideArea();
    float value_ = 0;
    Vec2 grabOffset_{0};
};

// A one-line text field. Lengths count letters, not bytes.
class InputField : public Selectable, public PointerHandler, public DragTarget {
public:
    Handle<Text> textComponent;
    Handle<GameObject> placeholder;  // shown while empty and not being edited
    int characterLimit = 0;          // 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    void SetSelection(int anchor, int caret);
    // Edits as a keyboard makes them (tests and the typed input use these).
    void Insert(const std::string& utf8);
    void PressKey(Key key, bool shift, bool ctrl);

    void Awake() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void EndEdit();
    double lastEditTime() const { return lastEdit_; }

private:
    int CaretAt(Vec2 screen);
    void KeepCaretInView();
    void DeleteSelection();
    void Changed();
    void Refresh();
    std::vector<char32_t> cps_;
    std::string text_;
    bool focused_ = false;
    int caret_ = 0, anchor_ = 0;
    double lastEdit_ = 0;
};

// Paints an InputField's selection and blinking caret over its text.
class InputCaret : public Graphic {
public:
    Handle<InputField> field;
    Vec4 selectionColor{0.35f, 0.55f, 1.0f, 0.45f};
    InputCaret() { raycastTarget = false; }
    void Paint(UiPainter& painter, const RectTransform& rect) override;
};

// A surface that takes drags (the camera orbit); it keeps the latest movement for whoever
// polls it, and components on the same object receive the drag hooks too.
class DragArea : public Component, public DragTarget {
public:
    bool dragging = false;
    Vec2 lastDelta{0};      // pixels, the latest movement; 0 when no drag is going on
    Vec2 position{0};       // pixels, origin bottom left
    int dragCount = 0;      // drags begun so far

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

}  // namespace vd
