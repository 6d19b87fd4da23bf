/*
 * Moves a focus between the controls on screen by keyboard and gamepad, presses the focused one
 * and draws its frame. Process reads a move, gathers the controls that can be reached, replaces a
 * focus that is no longer among them, and then adjusts a slider, steps to another control or
 * submits. Between frames it keeps the focus handle, whether the focus shows, and the held pad
 * direction with its repeat timer. Positions are compared as upright boxes in screen pixels with y
 * up, so the elements must be laid out first; Paint flips y for drawing.
 */
#include "platform/ui/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace vd {
namespace {

struct ScreenBox {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
};

// Encloses the four transformed corners, so a turned control gets the upright box around it. The
// box starts from the first corner, as starting from zero would stretch it to the screen's origin.
ScreenBox BoxOf(const RectTransform& rt) {
    const UiRect& r = rt.rect();
    const Affine2& m = rt.localToScreen();
    Vec2 corners[4] = {m.Apply(r.min), m.Apply({r.max.x, r.min.y}), m.Apply(r.max), m.Apply({r.min.x, r.max.y})};
    ScreenBox b{corners[0], corners[0]};
    for (Vec2 c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// Climbs from the hit towards the root, so a hit on a button's label counts as the button. A null
// hit skips the loop and gives false.
bool IsInside(const GameObject* hit, const GameObject& owner) {
    for (const GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &owner) return true;
    }
    return false;
}

// A press on the focused control through its own handlers, as a tap would make it.
PointerEventData Tap(const RectTransform& rt) {
    PointerEventData e;
    e.pointerId = -100;  // no finger's id
    // Both positions are the control's centre, so the handlers see a press that did not travel.
    e.position = e.pressPosition = BoxOf(rt).center();
    e.pointerPress = &rt.gameObject();
    return e;
}

}  // namespace

Selectable* UiNavigator::focused() const { return focus_.get(); }

std::vector<RectTransform*> UiNavigator::Candidates(const std::vector<RectTransform*>& elements, const EventSystem& events) {
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    std::vector<RectTransform*> out;
    for (RectTransform* rt : elements) {
        Selectable* s = rt->selectable;
        if (!s || !s->isActiveAndEnabled() || !s->interactable || !s->navigable) continue;
        ScreenBox b = BoxOf(*rt);
        Vec2 c = b.center();
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // parked off screen
        // Only the centre is probed: a control covered there drops out even if its edges still
        // show.
        if (!IsInside(events.Raycast(c), rt->gameObject())) continue;          // covered, or not hit at all
        out.push_back(rt);
    }
    // Reading order: rows from the top, a row being controls whose centres lie within half the
    // smaller height of each other.
    std::stable_sort(out.begin(), out.end(), [](RectTransform* a, RectTransform* b) {
        ScreenBox ba = BoxOf(*a), bb = BoxOf(*b);
        // Heights of 40 and 60 give a tolerance of 20: centres 15 apart vertically share a row and
        // go by x, while at 25 apart the higher one comes first.
        float tolerance = 0.5f * std::min(ba.max.y - ba.min.y, bb.max.y - bb.min.y);
        if (std::abs(ba.center().y - bb.center().y) > tolerance) return ba.center().y > bb.center().y;
        return ba.center().x < bb.center().x;
    });
    return out;
}

// Returns null only without candidates. A start that is not in the list leads to the first
// candidate, and a direction with nothing ahead returns the start itself.
RectTransform* UiNavigator::Step(const std::vector<RectTransform*>& candidates, RectTransform* from, Move move) {
    if (candidates.empty()) return nullptr;
    auto at = std::find(candidates.begin(), candidates.end(), from);
    if (at == candidates.end()) return candidates.front();
    if (move == Move::Next) return ++at == candidates.end() ? candidates.front() : *at;
    if (move == Move::Previous) return at == candidates.begin() ? candidates.back() : *(at - 1);
    Vec2 dir{0, 0};
    switch (move) {
        case Move::Up: dir = {0, 1}; break;
        case Move::Down: dir = {0, -1}; break;
        case Move::Left: dir = {-1, 0}; break;
        case Move::Right: dir = {1, 0}; break;
        default: return from;
    }
    const ScreenBox fb = BoxOf(*from);
    RectTransform* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (RectTransform* c : candidates) {
        if (c == from) continue;
        ScreenBox cb = BoxOf(*c);
        Vec2 d = cb.center() - fb.center();
        float ahead = glm::dot(d, dir);
        // A candidate has to be more than a pixel ahead, so neighbours level with the start are
        // not reached by Up or Down.
        if (ahead <= 1.0f) continue;
        // Sideways distance counts for more, and nothing overlapping the way ahead pays it at all.
        float side = std::abs(glm::dot(d, Vec2(dir.y, -dir.x)));
        // In lane means that the two boxes overlap across the direction of travel, for example in
        // height when moving left or right.
        bool inLane = dir.x != 0 ? (cb.min.y < fb.max.y && cb.max.y > fb.min.y) : (cb.min.x < fb.max.x && cb.max.x > fb.min.x);
        // A control 100 ahead in lane scores 100, while one 40 ahead but 50 to the side and out of
        // lane scores 40 + 2 * 50 + 1 = 141 and loses. On equal scores the earlier one in reading
        // order stays.
        float score = ahead + (inLane ? 0.0f : 2.0f * side + 1.0f);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best ? best : from;
}

// Keys come first and give one move per press. The pad is looked at only when no navigation key
// went down, and its repeat timer runs only on those calls.
UiNavigator::Move UiNavigator::ReadMove(float dt) {
    bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    if (Input::GetKeyDown(Key::Tab)) return shift ? Move::Previous : Move::Next;
    if (Input::GetKeyDown(Key::Up)) return Move::Up;
    if (Input::GetKeyDown(Key::Down)) return Move::Down;
    if (Input::GetKeyDown(Key::Left)) return Move::Left;
    if (Input::GetKeyDown(Key::Right)) return Move::Right;

    // The pad: the d-pad or the stick, repeating while held.
    Move now = Move::None;
    float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    // Two thresholds stop a stick near the limit from flickering: it must pass 0.6 to start a move
    // but then counts as held until it falls to 0.35. At 0.5 it keeps a move going without being
    // able to start one.
    float on = held_ == Move::None ? kStickOn : kStickOff;
    if (Input::GetGamepadButton(GamepadButton::DpadUp) || y > on) now = Move::Up;
    else if (Input::GetGamepadButton(GamepadButton::DpadDown) || y < -on) now = Move::Down;
    else if (Input::GetGamepadButton(GamepadButton::DpadLeft) || x < -on) now = Move::Left;
    else if (Input::GetGamepadButton(GamepadButton::DpadRight) || x > on) now = Move::Right;
    // Letting go clears the held direction, so the next push acts at once even if it goes the same
    // way.
    if (now == Move::None) {
        held_ = Move::None;
        return Move::None;
    }
    // A new direction moves immediately and then waits 0.40 seconds before the first repeat; later
    // ones follow at 0.15.
    if (now != held_) {
        held_ = now;
        repeatIn_ = kRepeatDelay;
        return now;
    }
    repeatIn_ -= dt;
    if (repeatIn_ > 0) return Move::None;
    // The timer restarts from the full interval, so a long frame yields one repeat and not a
    // burst.
    repeatIn_ = kRepeatEvery;
    return now;
}

// A text field receives only the click; other controls with pointer handlers get down, up and
// click in the order of a real tap. The control needs a RectTransform beside it, because the tap's
// position is taken from there.
void UiNavigator::Submit(Selectable& s) {
    if (auto* field = dynamic_cast<InputField*>(&s)) {
        field->OnPointerClick(Tap(*s.GetComponent<RectTransform>()));
        return;
    }
    if (auto* handler = dynamic_cast<PointerHandler*>(&s)) {
        PointerEventData e = Tap(*s.GetComponent<RectTransform>());
        handler->OnPointerDown(e);
        handler->OnPointerUp(e);
        handler->OnPointerClick(e);
    }
}

void UiNavigator::Process(const std::vector<RectTransform*>& elements, EventSystem& events, float dt) {
    // A pointer in use hides the focus; the keys bring it back where it was.
    for (const Touch& t : Input::allTouches()) {
        if (t.phase == TouchPhase::Began) visible_ = false;
    }
    // A text field being edited keeps its keys.
    if (auto* field = dynamic_cast<InputField*>(events.selected()); field && field->interactable) return;

    // The move is read before the early return below so that the held direction and its timer stay
    // current while the focus is hidden.
    Move move = ReadMove(dt);
    bool submit = Input::GetKeyDown(Key::Return) || Input::GetGamepadButtonDown(GamepadButton::A);
    // A hidden focus without input skips the raycast per control. A visible one goes on even
    // without input, so that a focus whose control went away is replaced right away.
    if (move == Move::None && !submit && !visible_) return;

    std::vector<RectTransform*> candidates = Candidates(elements, events);
    Selectable* current = focus_.get();
    RectTransform* from = current ? current->GetComponent<RectTransform>() : nullptr;
    if (!from || std::find(candidates.begin(), candidates.end(), from) == candidates.end()) {
        // The focused control went (its panel closed, it turned non-interactable, it never
        // was): the screen starts from its first control.
        from = candidates.empty() ? nullptr : candidates.front();
        focus_ = from ? from->selectable->HandleAs<Selectable>() : Handle<Selectable>();
    }
    if (!from) return;
    // A submit while the focus is hidden presses nothing and leaves it hidden; only a move reveals
    // it.
    if (!visible_) {
        // The first key only shows where the focus is.
        if (move != Move::None) visible_ = true;
        return;
    }
    if (move != Move::None) {
        // A focused slider takes left and right as its own.
        if (auto* slider = dynamic_cast<Slider*>(from->selectable); slider && (move == Move::Left || move == Move::Right)) {
            // Whole-number sliders go by 1, others by a tenth of their range: 0 to 5 moves by 0.5.
            // The return keeps the focus on the slider, so Up, Down or Tab are the ways off it.
            float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) * 0.1f;
            slider->SetValue(slider->value() + (move == Move::Right ? step : -step));
            return;
        }
        // When a move and a submit arrive in the same frame, the move wins and the submit is
        // dropped.
        if (RectTransform* to = Step(candidates, from, move)) focus_ = to->selectable->HandleAs<Selectable>();
        return;
    }
    if (submit) Submit(*from->selectable);
}

void UiNavigator::Paint(DrawList2D& list, float screenHeight) const {
    // visible() also checks that the focused control exists, which the dereference below depends
    // on.
    if (!visible()) return;
    const auto* rt = focused()->GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return;
    ScreenBox b = BoxOf(*rt);
    // A white frame just outside the control inside a dark edge, in drawing coordinates (y down).
    auto frame = [&](float gap, float t, const Vec4& c) {
        const std::uint32_t colour = PackRGBA(c);
        // gap is the distance from the control to the frame's inner edge and t its thickness, both
        // in screen pixels, so the frame does not grow with the canvas scale.
        float x0 = b.min.x - gap - t, x1 = b.max.x + gap + t;
        float y0 = screenHeight - (b.max.y + gap + t), y1 = screenHeight - (b.min.y - gap - t);
        auto bar = [&](float ax, float ay, float bx, float by) {
            Vec2 p[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            list.AddQuad(TextureRef{}, p, uv, colour);
        };
        bar(x0, y0, x1, y0 + t);
        bar(x0, y1 - t, x1, y1);
        // The side bars fit between the top and bottom ones. Overlapping corners would blend the
        // translucent edge colour twice and show as darker spots.
        bar(x0, y0 + t, x0 + t, y1 - t);
        bar(x1 - t, y0 + t, x1, y1 - t);
    };
    // The dark edge covers 2 to 12 pixels outside the control and the white frame 5 to 9 on top of
    // it, leaving 3 dark pixels on either side. Drawn the other way round, the edge would cover
    // the white.
    frame(2, 10, kFocusEdge);
    frame(5, 4, kFocusColor);
}

}  // namespace vd
