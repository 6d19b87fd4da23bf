/*
 * Turns fed events into the input state that a frame reads. The feeding calls set held flags,
 * one-frame edges, typed entries and finger records in shared static members, and ClearEdges ends
 * the frame by dropping the edges and moving each remaining finger to its next phase. Fingers live
 * in fingers_; RebuildGameTouches derives from it the two lists that readers get, so code that
 * changes a finger must rebuild them afterwards. No lock is taken here, so feeding and reading
 * belong on one thread.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>

namespace vd {
namespace {

// Indexed by the value of Key, so the entries must stand in the order of the enum.
constexpr std::string_view kNames[] = {
    "Unknown", "Return", "Escape", "Space", "Tab", "Backspace", "Left", "Right", "Up", "Down",
    "LeftCtrl", "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Delete", "Home", "End",
};
// Catches a key added to only one of the two lists, but not entries in the wrong order.
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 so that the name "Unknown" gives nullopt instead of a key.
    for (std::size_t i = 1; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < std::size(kNames) ? kNames[i] : kNames[0];
}

void Input::SetKey(Key key, bool held) {
    std::size_t i = Index(key);
    // Index maps out-of-range keys to 0, the slot of Unknown, so both are dropped here. So is a
    // repeat of the current state, which keeps a held key from raising a second down edge.
    if (i == 0 || held_[i] == held) return;
    NoteActivity();
    held_[i] = held;
    (held ? down_ : up_)[i] = true;
    // Must follow the change to held_: the entry for a Shift key itself then already has shift
    // set.
    if (held) RepeatKey(key);
}

void Input::RepeatKey(Key key) {
    if (key == Key::Unknown) return;
    TypedInput t;
    t.key = key;
    t.shift = GetKey(Key::LeftShift) || GetKey(Key::RightShift);
    t.ctrl = GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl);
    typed_.push_back(std::move(t));
}

void Input::TypeText(const std::string& utf8) {
    if (utf8.empty()) return;
    NoteActivity();
    TypedInput t;
    t.text = utf8;
    typed_.push_back(std::move(t));
}

void Input::SetTextInputActive(bool active) {
    if (textInputActive_ == active) return;
    textInputActive_ = active;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (active) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}

void Input::ClearEdges() {
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
    typed_.clear();
    // Erasing comes before the loop, so a touch that ended in the finished frame goes now, while
    // one the loop turns to Ended stays for one more frame.
    std::erase_if(fingers_, [](const Finger& f) {
        return !f.endPending && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled);
    });
    for (Finger& f : fingers_) {
        f.touch.deltaPosition = Vec2(0.0f);
        if (f.endPending) {
            f.endPending = false;
            f.touch.phase = TouchPhase::Ended;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
        // The cancelled copy has had its frame; from here on the finger is left out of the game's
        // list.
        if (!f.gameVisible) f.cancelShown = true;
    }
    RebuildGameTouches();
}

void Input::Reset() {
    held_.fill(false);
    padHeld_.fill(false);
    axes_.fill(0.0f);
    fingers_.clear();
    blocked_ = false;
    tiltOverridden_ = false;
    hasSensor_ = false;
    gamepadCount_ = 0;
    textInputActive_ = false;
    // Also rebuilds both touch lists from fingers_, so it has to come after that was emptied. The
    // screen size and the activity count survive a reset.
    ClearEdges();
}

Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : fingers_) {
        if (f.touch.fingerId == id) return &f;
    }
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : gameTouches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::RebuildGameTouches() {
    touches_.clear();
    gameTouches_.clear();
    for (const Finger& f : fingers_) {
        touches_.push_back(f.touch);
        if (f.gameVisible) {
            gameTouches_.push_back(f.touch);
        } else if (!f.cancelShown) {
            // The cancel goes on a copy, so the interface still sees the finger's real phase
            // through touches_.
            Touch t = f.touch;
            t.phase = TouchPhase::Canceled;
            gameTouches_.push_back(t);
        }
    }
}

void Input::BlockGameTouches(bool blocked) {
    if (blocked_ == blocked) return;
    blocked_ = blocked;
    // Fingers already down when the block starts are cancelled for the game; fingers that
    // come down while blocked stay the interface's until they lift.
    if (blocked) {
        // Lifting the block does not set gameVisible again, so a cancelled finger stays hidden
        // from the game until a new TouchDown.
        for (Finger& f : fingers_) {
            if (f.gameVisible) {
                f.gameVisible = false;
                f.cancelShown = false;
            }
        }
    }
    RebuildGameTouches();
}

void Input::TouchDown(int fingerId, Vec2 position) {
    NoteActivity();
    if (Finger* old = FindFinger(fingerId)) {
        // A finger id that is reused before its end was seen: the old touch ends first.
        if (old->touch.phase != TouchPhase::Ended && old->touch.phase != TouchPhase::Canceled) {
            old->touch.phase = TouchPhase::Canceled;
        }
        std::erase_if(fingers_, [&](const Finger& f) { return &f == old; });
    }
    Finger f;
    f.touch.fingerId = fingerId;
    f.touch.phase = TouchPhase::Began;
    f.touch.position = position;
    f.gameVisible = !blocked_;
    // True from the start: a finger that came down under the block was not shown to the game, so
    // no cancel is owed for it.
    f.cancelShown = true;
    fingers_.push_back(f);
    RebuildGameTouches();
}

void Input::TouchMove(int fingerId, Vec2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled || f->endPending) return;
    if (position == f->touch.position) return;
    NoteActivity();
    // Moves within a frame add up: x from 10 to 14 and then to 20 gives 4 + 6 = 10.
    f->touch.deltaPosition += position - f->touch.position;
    f->touch.position = position;
    if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
    RebuildGameTouches();
}

void Input::TouchUp(int fingerId, Vec2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled || f->endPending) return;
    f->touch.deltaPosition += position - f->touch.position;
    f->touch.position = position;
    // Ending at once would overwrite a Began that no frame has seen yet, so the flag leaves the
    // change to ClearEdges.
    if (f->touch.phase == TouchPhase::Began) f->endPending = true;
    else f->touch.phase = TouchPhase::Ended;
    RebuildGameTouches();
}

void Input::TouchCancel(int fingerId) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled) return;
    if (f->touch.phase == TouchPhase::Began) f->endPending = true;
    else f->touch.phase = TouchPhase::Canceled;
    RebuildGameTouches();
}

Vec3 Input::acceleration() {
    // Gives a vector of length 1 for x between -1 and 1: x = 0.6 gives z = -sqrt(1 - 0.36) = -0.8.
    // The max keeps a negative number out of sqrt when an override lies beyond 1.
    auto flat = [](float x) { return Vec3(x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))); };
    if (tiltOverridden_) return flat(tiltOverride_);
    if (hasSensor_) return sensor_;
    return flat(std::clamp(GetGamepadAxis(GamepadAxis::LeftX), -1.0f, 1.0f));
}

void Input::SetTiltOverride(float x) {
    // A NaN or infinite x lifts the override.
    tiltOverridden_ = std::isfinite(x);
    tiltOverride_ = tiltOverridden_ ? x : 0.0f;
}

void Input::SetSensorAcceleration(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    hasSensor_ = true;
    sensor_ = g;
}

float Input::GetGamepadAxis(GamepadAxis a) {
    auto i = static_cast<std::size_t>(a);
    return i < kAxisCount ? axes_[i] : 0.0f;
}

void Input::SetGamepadButton(GamepadButton b, bool held) {
    std::size_t i = PadIndex(b);
    if (padHeld_[i] == held) return;
    NoteActivity();
    padHeld_[i] = held;
    if (held) padDown_[i] = true;
    // B (the pad's "back") and Back are the device back key too, whatever screen is up.
    if (b == GamepadButton::B || b == GamepadButton::Back) SetKey(Key::Escape, held);
}

void Input::SetGamepadAxis(GamepadAxis a, float value) {
    auto i = static_cast<std::size_t>(a);
    if (i >= kAxisCount || !std::isfinite(value)) return;
    // Indices 4 and 5 are the triggers, which have no negative side.
    axes_[i] = std::clamp(value, i >= 4 ? 0.0f : -1.0f, 1.0f);
    // A resting stick jitters about its centre; only a push is someone playing.
    if (std::fabs(axes_[i]) > 0.25f) NoteActivity();
}

void Input::SetScreenSize(int width, int height) {
    // An empty size is ignored, so the last usable one stays.
    if (width > 0 && height > 0) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
}

}  // namespace vd
