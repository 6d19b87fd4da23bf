#include "app/script_ui.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vd {
namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;

Outcome Fail(std::string detail) { return {false, std::move(detail)}; }

// The whole word must be a number: "1.5x" and an empty word fail. from_chars takes no leading
// plus, so one is dropped first. It does read "inf" and "nan", which the isfinite test then
// refuses.
bool ToFloat(const std::string& s, float& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size() && std::isfinite(out);
}

// Screen pixels and g: far beyond any screen or sensor, still exact in every later cast.
bool InRange(float v, float limit) { return v >= -limit && v <= limit; }

// Only these two exact lowercase words count; for anything else out is left as it was.
bool ToBool(const std::string& s, bool& out) {
    if (s == "true") out = true;
    else if (s == "false") out = false;
    else return false;
    return true;
}

struct UiScriptState {
    int nextFinger = 1000;            // clear of the ids scripts give raw touches
    // The key is the path exactly as the script wrote it. The position is kept so that the finger
    // can go up where it went down, even if the object has moved or gone since.
    std::map<std::string, std::pair<int, Vec2>> held;  // press PATH -> finger, position
};

// Built on first use and shared by all the commands below, whichever runner calls them.
UiScriptState& State() {
    static UiScriptState s;
    return s;
}

// The centre of the first active object of PATH that sits on a canvas, or why there is none.
bool Aim(const std::string& path, Vec2& at, std::string& why, GameObject** object) {
    World* w = World::Current();
    UiSystem* ui = UiSystem::Current();
    if (!w || !ui) {
        why = "no interface is running";
        return false;
    }
    // Layout runs before the lookup so that the centre reflects changes made since the last frame.
    ui->Layout();
    GameObject* o = w->FindPath(path);
    if (!o) {
        // The second lookup also finds inactive objects; it serves only to tell a hidden object
        // from a wrong path.
        why = w->FindPath(path, true) ? path + " is inactive" : "no object " + path;
        return false;
    }
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) {
        why = path + " is not on a canvas";
        return false;
    }
    at = rt->ScreenCenter();
    *object = o;
    return true;
}

// Says so when something else lies on top of the aimed object: the tap still happens, as a
// finger's would.
void NoteCover(const std::string& path, GameObject* aimed, Vec2 at) {
    // UiSystem::Current() is used unchecked here, so call this only after Aim has succeeded.
    GameObject* hit = UiSystem::Current()->eventSystem().Raycast(at);
    // Climbing from the hit to its parents lets a child stand for the aimed object: a hit on the
    // label inside a button is no cover for the button.
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == aimed) return;
    }
    std::fprintf(stderr, "script: %s is covered at (%.0f, %.0f) by %s\n", path.c_str(), at.x, at.y,
                 hit ? hit->name().c_str() : "nothing that takes pointers");
}

// An active object wins over an inactive one with the same path; the inactive one is found only
// when there is no other. Null when there is no world or no match.
GameObject* FindAny(const std::string& path) {
    World* w = World::Current();
    if (!w) return nullptr;
    GameObject* o = w->FindPath(path);
    return o ? o : w->FindPath(path, true);
}


// An object counts as within itself, and a null one is within nothing.
bool IsWithin(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &ancestor) return true;
    }
    return false;
}

// Something a player can see right now, and where it is on screen.
struct Shown {
    GameObject* object;
    std::string where;
    Vec2 min, max;
};

std::string Where(const GameObject& o) {
    return (o.transform().parent() ? o.transform().parent()->gameObject().name() + "/" : "") + o.name();
}

Vec2 ScreenSize() { return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}; }

bool Apart(Vec2 amin, Vec2 amax, Vec2 bmin, Vec2 bmax) {
    return amax.x <= bmin.x + 1 || bmax.x <= amin.x + 1 || amax.y <= bmin.y + 1 || bmax.y <= amin.y + 1;
}

void ScreenBox(const RectTransform& rt, Vec2& mn, Vec2& mx) {
    const UiRect& r = rt.rect();
    mn = Vec2(1e9f);
    mx = Vec2(-1e9f);
    for (Vec2 corner : {r.min, r.max, Vec2{r.min.x, r.max.y}, Vec2{r.max.x, r.min.y}}) {
        Vec2 p = rt.localToScreen().Apply(corner);
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
}

// Where a text's letters are on screen; false when it has none.
bool LetterBox(Text& t, RectTransform& rt, Vec2& mn, Vec2& mx) {
    const TextLayout& L = t.Layout(rt);
    if (L.glyphs.empty()) return false;
    const float inv = 1.0f / rt.canvasScale();
    const UiRect& r = rt.rect();
    mn = Vec2(1e9f);
    mx = Vec2(-1e9f);
    for (const LaidGlyph& g : L.glyphs) {
        for (Vec2 local : {Vec2{r.min.x + (g.min.x - t.scrollX) * inv, r.max.y - g.max.y * inv},
                           Vec2{r.min.x + (g.max.x - t.scrollX) * inv, r.max.y - g.min.y * inv}}) {
            Vec2 p = rt.localToScreen().Apply(local);
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    }
    return true;
}

bool Painted(const RectTransform& rt) {
    Graphic* g = rt.graphic;
    if (!g || !g->isActiveAndEnabled() || g->color.a * g->tint.a <= 0.01f) return false;
    if (auto* t = dynamic_cast<Text*>(g)) return !t->text().empty();
    return true;
}

// Everything painted, in drawing order, with its box.
struct Paint {
    GameObject* object;
    Vec2 min, max;
};

// Every element's box on screen in drawing order, none for those that draw nothing.
std::vector<Paint> PaintedBoxes(const std::vector<RectTransform*>& elements) {
    std::vector<Paint> painted(elements.size(), Paint{nullptr, {}, {}});
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!Painted(*elements[i])) continue;
        painted[i].object = &elements[i]->gameObject();
        ScreenBox(*elements[i], painted[i].min, painted[i].max);
    }
    return painted;
}

// What lies over the box of element `order` (its own parts and the panels it sits on aside):
// something drawn later that holds the whole of what the element sits in hides it on purpose
// (a modal panel, a lock over a card, the advert overlay); anything else drawn over it hides
// it by mistake, whichever canvas it is drawn from and whether or not it takes taps (the
// mirror over the pause menu's title).
struct Cover {
    bool hidden = false;
    std::string partly;
};
bool Holds(const Paint& p, Vec2 mn, Vec2 mx) {
    return p.min.x <= mn.x + 1 && p.min.y <= mn.y + 1 && p.max.x >= mx.x - 1 && p.max.y >= mx.y - 1;
}
Cover CoverOver(const std::vector<Paint>& painted, std::size_t order, const GameObject& self, Vec2 mn, Vec2 mx) {
    // The element's holder: its parent, unless that is the canvas itself.
    Vec2 hmn = mn, hmx = mx;
    if (Transform* up = self.transform().parent()) {
        auto* holder = up->gameObject().GetComponent<RectTransform>();
        if (holder && holder->laidOut() && !up->gameObject().GetComponent<Canvas>()) {
            ScreenBox(*holder, hmn, hmx);
            hmn = glm::min(hmn, mn);
            hmx = glm::max(hmx, mx);
        }
    }
    // The parts of one control (a field's caret over its text) are drawn over each other.
    const GameObject* widget = &self;
    while (widget && !widget->GetComponent<Selectable>()) {
        widget = widget->transform().parent() ? &widget->transform().parent()->gameObject() : nullptr;
    }
    Cover c;
    for (std::size_t j = order + 1; j < painted.size(); ++j) {
        const Paint& p = painted[j];
        if (!p.object || IsWithin(p.object, self) || IsWithin(&self, *p.object)) continue;
        if (widget && IsWithin(p.object, *widget)) continue;
        if (Apart(mn, mx, p.min, p.max)) continue;
        if (Holds(p, hmn, hmx)) {
            c.hidden = true;
            return c;
        }
        if (c.partly.empty()) c.partly = p.object->name();
    }
    return c;
}

bool Parked(const RectTransform& rt, Vec2 screen) {
    Vec2 centre = rt.ScreenCenter();
    return centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y;
}

bool OffScreen(Vec2 mn, Vec2 mx, Vec2 screen) { return mn.x < -1 || mn.y < -1 || mx.x > screen.x + 1 || mx.y > screen.y + 1; }

void OverlapFaults(const std::vector<Shown>& shown, bool nested, const char* kind, std::string& faults) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (nested && (IsWithin(a.object, *b.object) || IsWithin(b.object, *a.object))) continue;
            if (!Apart(a.min, a.max, b.min, b.max)) faults += std::string(" ") + kind + "'" + a.where + "' overlaps '" + b.where + "';";
        }
    }
}

// "expect layout fits": every text on screen fits its box, and every text and every control
// stays on the screen, keeps clear of the others of its kind and is not partly hidden under
// anything drawn over it. Things parked off screen (panels slid away) and things wholly under
// something drawn over them (a modal panel) are out of sight on purpose and not checked.
Outcome CheckLayoutFits() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return Fail("no interface is running");
    ui->Layout();
    const Vec2 screen = ScreenSize();
    const std::vector<RectTransform*>& elements = ui->elements();
    const std::vector<Paint> painted = PaintedBoxes(elements);
    std::vector<Shown> texts, controls;
    std::string faults;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        RectTransform* rt = elements[i];
        if (Parked(*rt, screen)) continue;
        GameObject& o = rt->gameObject();
        Vec2 mn, mx;
        auto* t = dynamic_cast<Text*>(rt->graphic);
        if (t && painted[i].object && LetterBox(*t, *rt, mn, mx)) {
            Cover c = CoverOver(painted, i, o, mn, mx);
            if (!c.hidden) {
                if (!c.partly.empty()) faults += " '" + Where(o) + "' is partly covered by '" + c.partly + "';";
                if (!t->Layout(*rt).fits && !t->clipToRect) faults += " '" + Where(o) + "' (\"" + t->text() + "\") does not fit its box;";
                if (OffScreen(mn, mx, screen)) faults += " '" + Where(o) + "' runs off the screen;";
                texts.push_back({&o, Where(o), mn, mx});
            }
        }
        if (rt->selectable && rt->selectable->isActiveAndEnabled() && rt->graphic) {
            ScreenBox(*rt, mn, mx);
            Cover c = CoverOver(painted, i, o, mn, mx);
            if (c.hidden) continue;
            if (!c.partly.empty()) faults += " control '" + Where(o) + "' is partly covered by '" + c.partly + "';";
            if (OffScreen(mn, mx, screen)) faults += " control '" + Where(o) + "' runs off the screen;";
            controls.push_back({&o, Where(o), mn, mx});
        }
    }
    OverlapFaults(texts, false, "", faults);
    OverlapFaults(controls, true, "control ", faults);
    if (!faults.empty()) return Fail("at " + std::to_string(Input::screenWidth()) + "x" + std::to_string(Input::screenHeight()) + ":" + faults);
    return {};
}

}  // namespace

std::vector<ScreenBoxShown> ShownBoxes() {
    std::vector<ScreenBoxShown> shown;
    UiSystem* ui = UiSystem::Current();
    if (!ui) return shown;
    ui->Layout();
    const Vec2 screen = ScreenSize();
    const std::vector<RectTransform*>& elements = ui->elements();
    const std::vector<Paint> painted = PaintedBoxes(elements);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        RectTransform* rt = elements[i];
        if (!painted[i].object || Parked(*rt, screen)) continue;
        Vec2 mn, mx;
        auto* text = dynamic_cast<Text*>(rt->graphic);
        auto* picture = dynamic_cast<RawImage*>(rt->graphic);
        bool control = rt->selectable && rt->selectable->isActiveAndEnabled();
        if (text && !control) {
            if (!LetterBox(*text, *rt, mn, mx)) continue;
        } else if (control || (picture && picture->texture.renderTarget)) {
            ScreenBox(*rt, mn, mx);
        } else if (dynamic_cast<UiImage*>(rt->graphic)) {
            // Bars, readouts and signs; a panel or backdrop as big as a quarter of the screen is
            // ground to lie on, not something to keep off.
            ScreenBox(*rt, mn, mx);
            const Vec2 size = mx - mn;
            if (size.x * size.y >= 0.25f * screen.x * screen.y) continue;
        } else {
            continue;
        }
        if (!CoverOver(painted, i, rt->gameObject(), mn, mx).hidden) shown.push_back({Where(rt->gameObject()), mn, mx});
    }
    return shown;
}

bool AimAt(const std::string& path, float& x, float& y, std::string& why) {
    Vec2 at;
    GameObject* o = nullptr;
    if (!Aim(path, at, why, &o)) return false;
    x = at.x;
    y = at.y;
    return true;
}

// The two numbers in each entry bound the words after the command's name. The handlers index args
// without checking its size, so a minimum must not drop below the highest index used.
void AddUiCommands(ScriptRunner& runner) {
    runner.AddCommand("expect layout", {1, 1, [](Context& c) -> Outcome {
        if (c.args[0] != "fits") return Fail("expect layout needs: fits");
        return CheckLayoutFits();
    }});
    runner.AddCommand("tap", {1, 1, [](Context& c) -> Outcome {
        Vec2 at;
        std::string why;
        GameObject* o = nullptr;
        if (!Aim(c.args[0], at, why, &o)) return Fail(why);
        NoteCover(c.args[0], o, at);
        int id = State().nextFinger++;
        Input::TouchDown(id, at);
        // This frame sees the finger down before it goes up; without it, press and lift would fall
        // into the same frame.
        c.runner.RunFrames(1);
        Input::TouchUp(id, at);
        c.runner.RunFrames(1);
        return {};
    }});
    runner.AddCommand("press", {1, 1, [](Context& c) -> Outcome {
        // A second press would overwrite the stored finger, and the first could then no longer be
        // released.
        if (State().held.count(c.args[0])) return Fail(c.args[0] + " is already pressed");
        Vec2 at;
        std::string why;
        GameObject* o = nullptr;
        if (!Aim(c.args[0], at, why, &o)) return Fail(why);
        NoteCover(c.args[0], o, at);
        int id = State().nextFinger++;
        State().held[c.args[0]] = {id, at};
        Input::TouchDown(id, at);
        c.runner.RunFrames(1);
        return {};
    }});
    runner.AddCommand("release", {1, 1, [](Context& c) -> Outcome {
        auto it = State().held.find(c.args[0]);
        if (it == State().held.end()) return Fail(c.args[0] + " is not pressed");
        // Copied out before the erase, which destroys the entry. The object is not looked up
        // again, so a release works even when the press made it vanish.
        auto [id, at] = it->second;
        State().held.erase(it);
        Input::TouchUp(id, at);
        c.runner.RunFrames(1);
        return {};
    }});
    // Runs no frame itself, so several touches can be set up for the same frame; the script has to
    // advance time on its own.
    runner.AddCommand("touch", {4, 4, [](Context& c) -> Outcome {
        const std::string& how = c.args[0];
        int id = 0;
        auto [p, ec] = std::from_chars(c.args[1].data(), c.args[1].data() + c.args[1].size(), id);
        // The whole word must be a number of zero or more: "3a" and "-1" are refused.
        if (ec != std::errc() || p != c.args[1].data() + c.args[1].size() || id < 0) return Fail("bad finger id " + c.args[1]);
        float x = 0, y = 0;
        if (!ToFloat(c.args[2], x) || !ToFloat(c.args[3], y) || !InRange(x, 1e5f) || !InRange(y, 1e5f)) {
            return Fail("bad position");
        }
        if (how == "down") Input::TouchDown(id, {x, y});
        else if (how == "move") Input::TouchMove(id, {x, y});
        else if (how == "up") Input::TouchUp(id, {x, y});
        else return Fail("touch needs down, move or up");
        return {};
    }});
    runner.AddCommand("tilt", {1, 1, [](Context& c) -> Outcome {
        float x = 0;
        // Both ends are allowed: 16 and -16 pass, 16.5 does not.
        if (!ToFloat(c.args[0], x) || !InRange(x, 16)) return Fail("bad tilt " + c.args[0]);
        Input::SetTiltOverride(x);
        return {};
    }});
    runner.AddCommand("type", {1, 1, [](Context& c) -> Outcome {
        Input::TypeText(c.args[0]);
        c.runner.RunFrames(1);
        return {};
    }});
    runner.AddCommand("expect active", {2, 2, [](Context& c) -> Outcome {
        bool want = false;
        if (!ToBool(c.args[1], want)) return Fail("expected true or false");
        // Has to find inactive objects as well, or an expectation of false could never hold.
        GameObject* o = FindAny(c.args[0]);
        if (!o) return Fail("no object " + c.args[0]);
        if (o->activeInHierarchy() != want) return Fail(std::string("actual ") + (o->activeInHierarchy() ? "true" : "false"));
        return {};
    }});
    runner.AddCommand("expect interactable", {2, 2, [](Context& c) -> Outcome {
        bool want = false;
        if (!ToBool(c.args[1], want)) return Fail("expected true or false");
        GameObject* o = FindAny(c.args[0]);
        if (!o) return Fail("no object " + c.args[0]);
        auto* s = o->GetComponent<Selectable>();
        if (!s) return Fail(c.args[0] + " has no button");
        // Compares the widget's own flag, whether or not its object is active.
        if (s->interactable != want) return Fail(std::string("actual ") + (s->interactable ? "true" : "false"));
        return {};
    }});
    runner.AddCommand("expect text", {2, 2, [](Context& c) -> Outcome {
        GameObject* o = FindAny(c.args[0]);
        if (!o) return Fail("no object " + c.args[0]);
        std::string actual;
        // An object with both components answers with its Text. The comparison below is exact,
        // including case and spaces.
        if (auto* t = o->GetComponent<Text>()) actual = t->text();
        else if (auto* f = o->GetComponent<InputField>()) actual = f->text();
        else return Fail(c.args[0] + " has no text");
        if (actual != c.args[1]) return Fail("actual \"" + actual + "\"");
        return {};
    }});
}

}  // namespace vd
