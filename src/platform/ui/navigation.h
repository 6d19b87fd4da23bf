#pragma once
// Menus by keyboard and gamepad: arrow keys, Tab (Shift+Tab back), the pad's d-pad or left
// stick move a visible focus between the controls on screen; Return, keypad Enter or the pad's
// A presses the focused one. Only what a finger could press right now can take the focus: shown,
// interactable, navigable, on screen and not covered by anything above it. Escape and the pad's
// B are the back key, which the screens handle themselves.
//
// The focus appears at the first navigation key and hides again when a pointer is used, so a
// mouse or touch player never sees it.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class DrawList2D;
class EventSystem;
class RectTransform;
class Selectable;

class UiNavigator {
public:
    // Seconds the stick or a held d-pad waits before it repeats, and between repeats.
    static constexpr float kRepeatDelay = 0.40f, kRepeatEvery = 0.15f;
    static constexpr float kStickOn = 0.6f, kStickOff = 0.35f;
    // The focus is a white frame in a dark edge: it reads over any background, day or night,
    // and looks like no game's own selection mark (those are coloured frames and fills).
    static constexpr Vec4 kFocusColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Vec4 kFocusEdge{0.02f, 0.02f, 0.04f, 0.9f};

    enum class Move { None, Up, Down, Left, Right, Next, Previous };

    // One frame, after the pointers were routed; elements are the laid-out elements in drawing
    // order and events answers what lies on top where.
    void Process(const std::vector<RectTransform*>& elements, EventSystem& events, float unscaledDt);
    void Paint(DrawList2D& list, float screenHeight) const;

    Selectable* focused() const;
    bool visible() const { return visible_ && focused() != nullptr; }

    // The controls that can take the focus now, in reading order (rows top to bottom, each left
    // to right).
    static std::vector<RectTransform*> Candidates(const std::vector<RectTransform*>& elements, const EventSystem& events);
    // The candidate a move from `from` lands on: the nearest in that direction, favouring what
    // lies straight ahead; Next and Previous follow reading order and wrap.
    static RectTransform* Step(const std::vector<RectTransform*>& candidates, RectTransform* from, Move move);

private:
    Move ReadMove(float unscaledDt);
    void Submit(Selectable& s);

    Handle<Selectable> focus_;
    bool visible_ = false;
    Move held_ = Move::None;
    float repeatIn_ = 0;
};

}  // namespace vd
