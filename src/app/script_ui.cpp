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

bool ToFloat(const std::string& s, float& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size() && std::isfinite(out);
}

// Screen pixels and g: far beyond any screen or sensor, still exact in every later cast.
bool InRange(float v, float limit) { return v >= -limit && v <= limit; }

bool ToBool(const std::string& s, bool& out) {
    if (s == "true") out = true;
    else if (s == "false") out = false;
    else return false;
    return true;
}

struct UiScriptState {
    int nextFinger = 1000;            // clear of the ids scripts give raw touches
    std::map<std::string, std::pair<int, Vec2>> held;  // press PATH -> finger, position
};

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
    ui->Layout();
    GameObject* o = w->FindPath(path);
    if (!o) {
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
    GameObject* hit = UiSystem::Current()->eventSystem().Raycast(at);
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == aimed) return;
    }
    std::fprintf(stderr, "script: %s is covered at (%.0f, %.0f) by %s\n", path.c_str(), at.x, at.y,
                 hit ? hit->name().c_str() : "nothing that takes pointers");
}

GameObject* FindAny(const std::string& path) {
    World* w = World::Current();
    if (!w) return nullptr;
    GameObject* o = w->FindPath(path);
    return o ? o : w->FindPath(path, true);
}


bool IsWithin(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &ancestor) return true;
    }
    return false;
}

// Every text a player can see right now: where its letters are on screen.
struct ShownText {
    Text* text;
    Vec2 min, max;
};

// "expect layout fits": every text on screen fits its box, stays on the screen and keeps clear
// of every other text. Texts parked off screen (panels slid away) and texts under something
// drawn over them (a modal panel) are not seen and not checked.
Outcome CheckLayoutFits() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return Fail("no interface is running");
    ui->Layout();
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    std::vector<ShownText> shown;
    std::string faults;
    for (RectTransform* rt : ui->elements()) {
        auto* t = dynamic_cast<Text*>(rt->graphic);
        if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->color.a <= 0.01f) continue;
        const TextLayout& L = t->Layout(*rt);
        if (L.glyphs.empty()) continue;
        const float inv = 1.0f / rt->canvasScale();
        const UiRect& r = rt->rect();
        Vec2 mn{1e9f}, mx{-1e9f};
        for (const LaidGlyph& g : L.glyphs) {
            for (Vec2 local : {Vec2{r.min.x + (g.min.x - t->scrollX) * inv, r.max.y - g.max.y * inv},
                               Vec2{r.min.x + (g.max.x - t->scrollX) * inv, r.max.y - g.min.y * inv}}) {
                Vec2 p = rt->localToScreen().Apply(local);
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
        }
        Vec2 centre = rt->ScreenCenter();
        if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;  // parked
        const std::string& name = t->gameObject().name();
        const std::string where = (t->transform().parent() ? t->transform().parent()->gameObject().name() + "/" : "") + name;
        // Looked at in five places (the middle and near each corner of its letters): a text
        // wholly under something (a modal panel, a lock over a card, another canvas) is out of
        // sight on purpose; a text partly under something is hidden by mistake.
        bool hidden = false, clipped = false;
        std::string coveredBy;
        const Vec2 inset = (mx - mn) * 0.15f;
        const Vec2 looks[] = {(mn + mx) * 0.5f, mn + inset, mx - inset, {mn.x + inset.x, mx.y - inset.y}, {mx.x - inset.x, mn.y + inset.y}};
        for (Vec2 at : looks) {
            GameObject* hit = ui->eventSystem().Raycast(at);
            if (!hit || IsWithin(&t->gameObject(), *hit)) continue;
            bool whole = false;
            for (GameObject* o = hit; o && !whole && !IsWithin(&t->gameObject(), *o);
                 o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
                auto* cover = o->GetComponent<RectTransform>();
                whole = cover && cover->laidOut() &&
                        (cover->canvas() != rt->canvas() || (cover->ContainsScreenPoint(mn) && cover->ContainsScreenPoint(mx)));
            }
            if (whole) hidden = true;
            else if (!clipped) {
                clipped = true;
                coveredBy = hit->name();
            }
        }
        if (hidden) continue;
        if (clipped) faults += " '" + where + "' is partly covered by '" + coveredBy + "';";
        if (!L.fits && !t->clipToRect) faults += " '" + where + "' (\"" + t->text() + "\") does not fit its box;";
        if (mn.x < -1 || mn.y < -1 || mx.x > screen.x + 1 || mx.y > screen.y + 1) {
            faults += " '" + where + "' runs off the screen;";
        }
        shown.push_back({t, mn, mx});
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const ShownText& a = shown[i];
            const ShownText& b = shown[j];
            bool apart = a.max.x <= b.min.x + 1 || b.max.x <= a.min.x + 1 || a.max.y <= b.min.y + 1 || b.max.y <= a.min.y + 1;
            if (!apart) faults += " '" + a.text->gameObject().name() + "' overlaps '" + b.text->gameObject().name() + "';";
        }
    }
    if (!faults.empty()) return Fail("at " + std::to_string(Input::screenWidth()) + "x" + std::to_string(Input::screenHeight()) + ":" + faults);
    return {};
}

}  // namespace

bool AimAt(const std::string& path, float& x, float& y, std::string& why) {
    Vec2 at;
    GameObject* o = nullptr;
    if (!Aim(path, at, why, &o)) return false;
    x = at.x;
    y = at.y;
    return true;
}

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
        c.runner.RunFrames(1);
        Input::TouchUp(id, at);
        c.runner.RunFrames(1);
        return {};
    }});
    runner.AddCommand("press", {1, 1, [](Context& c) -> Outcome {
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
        auto [id, at] = it->second;
        State().held.erase(it);
        Input::TouchUp(id, at);
        c.runner.RunFrames(1);
        return {};
    }});
    runner.AddCommand("touch", {4, 4, [](Context& c) -> Outcome {
        const std::string& how = c.args[0];
        int id = 0;
        auto [p, ec] = std::from_chars(c.args[1].data(), c.args[1].data() + c.args[1].size(), id);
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
        if (s->interactable != want) return Fail(std::string("actual ") + (s->interactable ? "true" : "false"));
        return {};
    }});
    runner.AddCommand("expect text", {2, 2, [](Context& c) -> Outcome {
        GameObject* o = FindAny(c.args[0]);
        if (!o) return Fail("no object " + c.args[0]);
        std::string actual;
        if (auto* t = o->GetComponent<Text>()) actual = t->text();
        else if (auto* f = o->GetComponent<InputField>()) actual = f->text();
        else return Fail(c.args[0] + " has no text");
        if (actual != c.args[1]) return Fail("actual \"" + actual + "\"");
        return {};
    }});
}

}  // namespace vd
