#pragma once
// Routes the mouse and every finger, each on its own, to the top-most raycast target under it:
// canvases in sort order, then hierarchy order (later siblings on top). A press goes to the
// nearest object up from the hit that handles presses, a drag to the nearest that takes drags;
// the press and the drag belong to that finger until it lifts.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace vd {

class GameObject;
class RectTransform;
class Selectable;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0};       // screen pixels, origin bottom left
    Vec2 delta{0};          // movement since the previous event of this pointer
    Vec2 pressPosition{0};
    GameObject* pointerPress = nullptr;  // what the press went to, if anything
    GameObject* pointerDrag = nullptr;   // what takes this pointer's drag, if anything
    bool dragging = false;
};

// Components that react to presses implement this next to Component.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
};

// Marks a component that takes drags; every component on its object then receives
// OnBeginDrag, OnDrag (only when the finger moved) and OnEndDrag.
class DragTarget {
public:
    virtual ~DragTarget() = default;
    // false: the drag starts at the first movement (a slider handle follows at once).
    virtual bool useDragThreshold() const { return true; }
};

class EventSystem {
public:
    static constexpr float kDragThreshold = 8.0f;  // pixels

    // The raycast targets of this frame, bottom-most first (filled by the layout pass).
    std::vector<RectTransform*>& targets() { return targets_; }
    GameObject* Raycast(Vec2 screen) const;
    // One frame of pointer input.
    void Process(const std::vector<Touch>& touches);
    // Forgets every pointer without sending anything (a world that is going away).
    void Reset();

    Selectable* selected() const;
    void SetSelected(Selectable* s);

private:
    struct Pointer {
        PointerEventData data;
        Handle<GameObject> press, drag;
        bool dragging = false;
        bool moved = false;
    };
    Pointer* Find(int id);
    void Down(const Touch& t);
    void Move(Pointer& p, const Touch& t);
    void Up(Pointer& p, const Touch& t, bool canceled);

    std::vector<RectTransform*> targets_;
    std::vector<Pointer> pointers_;
    Handle<Selectable> selected_;
};

}  // namespace vd
