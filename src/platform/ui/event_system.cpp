/*
 * Turns each frame's touches into press, release, click and drag calls on components. Process
 * matches touches to pointer records by finger id and passes them to Down, Move or Up; Down picks
 * the receivers once with Raycast and FindUp, and the later calls keep to them. The raycast reads
 * targets_, so that list has to be filled before Process runs. Records hold handles, so a receiver
 * that has gone by a later frame is skipped. The text field focus lives apart from the records, in
 * selected_.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"

namespace vd {
namespace {

template <class T>
GameObject* FindUp(GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return o;
        }
    }
    return nullptr;
}

template <class F>
void ForEachHandler(GameObject* o, F f) {
    if (!o || !o->activeInHierarchy() || o->destroyPending()) return;
    // The calls go over a copy of the pointers, so a handler that adds a component to this object
    // does not disturb the loop.
    std::vector<Component*> list;
    for (const auto& c : o->components()) list.push_back(c.get());
    for (Component* c : list) {
        if (c->isActiveAndEnabled()) f(c);
    }
}

void SendDown(GameObject* o, const PointerEventData& e) {
    ForEachHandler(o, [&](Component* c) { if (auto* h = dynamic_cast<PointerHandler*>(c)) h->OnPointerDown(e); });
}
void SendUp(GameObject* o, const PointerEventData& e) {
    ForEachHandler(o, [&](Component* c) { if (auto* h = dynamic_cast<PointerHandler*>(c)) h->OnPointerUp(e); });
}
void SendClick(GameObject* o, const PointerEventData& e) {
    ForEachHandler(o, [&](Component* c) { if (auto* h = dynamic_cast<PointerHandler*>(c)) h->OnPointerClick(e); });
}

}  // namespace

GameObject* EventSystem::Raycast(Vec2 screen) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        RectTransform* r = *it;
        GameObject& o = r->gameObject();
        if (o.destroyPending() || !o.activeInHierarchy() || !r->graphic) continue;
        if (!r->graphic->isActiveAndEnabled() || !r->graphic->raycastTarget) continue;
        if (r->ContainsScreenPoint(screen)) return &o;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers_) {
        if (p.data.pointerId == id) return &p;
    }
    return nullptr;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
    // Pointers whose finger vanished without an end (a reset of the input) are let go.
    std::vector<int> gone;
    // Ids are gathered first because Up erases from pointers_, which would break this loop.
    for (const Pointer& p : pointers_) {
        bool seen = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.data.pointerId; });
        if (!seen) gone.push_back(p.data.pointerId);
    }
    for (int id : gone) {
        Touch t;
        t.fingerId = id;
        t.position = Find(id)->data.position;
        Up(*Find(id), t, true);
    }
    for (const Touch& t : touches) {
        Pointer* p = Find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger id that begins again while still held has its old record closed without
                // a click, which keeps ids unique for Find.
                if (p) Up(*p, t, true);
                Down(t);
                break;
            case TouchPhase::Moved:
                if (p) Move(*p, t);
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p) {
                    // The last stretch of movement is delivered before the release, since Up sets
                    // the delta to zero.
                    Move(*p, t);
                    Up(*p, t, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
}

void EventSystem::Down(const Touch& t) {
    Pointer p;
    p.data.pointerId = t.fingerId;
    p.data.position = p.data.pressPosition = t.position;
    GameObject* hit = Raycast(t.position);
    GameObject* press = FindUp<PointerHandler>(hit);
    GameObject* drag = FindUp<DragTarget>(hit);
    p.press = press ? press->handle() : Handle<GameObject>();
    p.drag = drag ? drag->handle() : Handle<GameObject>();
    p.data.pointerPress = press;
    p.data.pointerDrag = drag;
    pointers_.push_back(p);
    // A press anywhere moves the keyboard focus: to a text field under it, or away.
    Selectable* focus = nullptr;
    if (press) {
        for (Selectable* s : press->GetComponents<Selectable>()) {
            if (dynamic_cast<InputField*>(s) && s->interactable) focus = s;
        }
    }
    // Runs before the press is sent, so the old field is deselected and the new one selected by
    // the time OnPointerDown arrives.
    SetSelected(focus);
    if (press) SendDown(press, pointers_.back().data);
}

void EventSystem::Move(Pointer& p, const Touch& t) {
    Vec2 delta = t.position - p.data.position;
    if (delta == Vec2(0.0f)) return;
    p.data.position = t.position;
    p.data.delta = delta;
    GameObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        bool threshold = true;
        for (const auto& c : drag->components()) {
            if (auto* d = dynamic_cast<DragTarget*>(c.get()); d && !d->useDragThreshold()) threshold = false;
        }
        // After a press at (100, 100), a move to (105, 105) is 7.1 pixels away and starts nothing;
        // (106, 106) is 8.5 away and starts the drag. The position has advanced meanwhile, so that
        // first OnDrag carries a delta of only (1, 1).
        if (threshold && glm::length(t.position - p.data.pressPosition) < kDragThreshold) return;
        p.dragging = p.data.dragging = true;
        // A drag taken by another object than the pressed one ends that press without a click.
        if (GameObject* press = p.press.get(); press && press != drag) {
            SendUp(press, p.data);
            // With the handle reset, Up sends neither a second release nor a click. When press and
            // drag are the same object the press stays, and lifting over it can still click.
            p.press.reset();
            p.data.pointerPress = nullptr;
        }
        ForEachHandler(drag, [&](Component* c) { c->OnBeginDrag(p.data); });
    }
    ForEachHandler(drag, [&](Component* c) { c->OnDrag(p.data); });
}

void EventSystem::Up(Pointer& p, const Touch& t, bool canceled) {
    p.data.position = t.position;
    p.data.delta = Vec2(0.0f);
    PointerEventData data = p.data;
    GameObject* press = p.press.get();
    GameObject* drag = p.dragging ? p.drag.get() : nullptr;
    int id = p.data.pointerId;
    // p refers into pointers_, so what is needed later was copied above; p must not be used after
    // this erase.
    std::erase_if(pointers_, [id](const Pointer& q) { return q.data.pointerId == id; });
    if (press) {
        SendUp(press, data);
        // Handlers are compared, not hits: a finger lifted over another child of the pressed
        // button still clicks it.
        if (!canceled && FindUp<PointerHandler>(Raycast(t.position)) == press) SendClick(press, data);
    }
    if (drag) {
        data.dragging = false;
        ForEachHandler(drag, [&](Component* c) { c->OnEndDrag(data); });
    }
}

void EventSystem::Reset() {
    pointers_.clear();
    // targets_ holds plain pointers, which would dangle once the world's objects are destroyed.
    // The selected control is dropped below without an OnDeselect.
    targets_.clear();
    selected_.reset();
}

Selectable* EventSystem::selected() const { return selected_.get(); }

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    // Stored before the callbacks, so selected() called from OnDeselect or OnSelect already gives
    // the new control.
    selected_ = s ? s->HandleAs<Selectable>() : Handle<Selectable>();
    if (old) old->OnDeselect();
    if (s) s->OnSelect();
}

}  // namespace vd
