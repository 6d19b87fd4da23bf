#include "app/script_ui.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/script.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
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

}  // namespace

void AddUiCommands(ScriptRunner& runner) {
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
