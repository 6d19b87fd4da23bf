#pragma once
// The frame's input state. Platform events (SDL, or the script runner) are fed in before the
// frame's first hook; during the frame the state is read-only for the game.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace vd {

enum class Key : int {
    Unknown = 0,
    Return, Escape, Space, Tab, Backspace, Left, Right, Up, Down,
    LeftCtrl, RightCtrl, LeftShift, RightShift, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Delete, Home, End,
    Count
};

// "Return", "LeftCtrl", "A", "0" (digits), "F11"; case-sensitive as the script language writes them.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (the mouse is finger 0). Positions are screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // since the previous frame
};

enum class GamepadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// A key press (auto-repeats included) or typed text, in the order they came: what a focused
// text field consumes.
struct TypedInput {
    Key key = Key::Unknown;  // Unknown: text
    std::string text;        // UTF-8
    bool shift = false;
    bool ctrl = false;
};

class Input {
public:
    static bool GetKey(Key key) { return held_[Index(key)]; }
    static bool GetKeyDown(Key key) { return down_[Index(key)]; }
    static bool GetKeyUp(Key key) { return up_[Index(key)]; }

    // Feeding side (platform event pump, script runner). A press and release inside one frame
    // reports both the down and the up edge.
    static void SetKey(Key key, bool held);
    // Called at the end of every frame: the edges were seen by that frame. Events that arrive
    // before the next frame (pumped or scripted) make the next edges. Ended fingers go, the
    // others become Stationary until they move again.
    static void ClearEdges();
    static void Reset();

    // Touches as the game sees them this frame. While pointer input is blocked (an advert on
    // top) the game's fingers read as cancelled once and then vanish.
    static const std::vector<Touch>& touches() { return gameTouches_; }
    static int touchCount() { return static_cast<int>(gameTouches_.size()); }
    static const Touch* FindTouch(int fingerId);
    // Every finger, blocked or not: the user-interface event system reads these.
    static const std::vector<Touch>& allTouches() { return touches_; }
    static void BlockGameTouches(bool blocked);

    // Feeding side. A finger that goes down and up inside one frame is still seen as Began
    // in that frame and Ended in the next.
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void TouchCancel(int fingerId);

    // The accelerometer in units of standard gravity, device lying flat: (0, 0, -1). A script's
    // tilt wins, then a gamepad's own sensor; without either, the gamepad's left stick stands in.
    static Vec3 acceleration();
    // Whether a script or a sensor reports the tilt (rather than the stick's stand-in).
    static bool tiltReported() { return tiltOverridden_ || hasSensor_; }
    static void SetTiltOverride(float x);
    static void SetSensorAcceleration(const Vec3& g);
    static void ClearSensorAcceleration() { hasSensor_ = false; }

    static bool gamepadConnected() { return gamepadCount_ > 0; }
    static void SetGamepadCount(int n) { gamepadCount_ = n; }
    static bool GetGamepadButton(GamepadButton b) { return padHeld_[PadIndex(b)]; }
    static bool GetGamepadButtonDown(GamepadButton b) { return padDown_[PadIndex(b)]; }
    static float GetGamepadAxis(GamepadAxis a);  // sticks -1..1 (up is +), triggers 0..1
    static void SetGamepadButton(GamepadButton b, bool held);
    static void SetGamepadAxis(GamepadAxis a, float value);

    // Text entry: presses and typed text in order, this frame.
    static const std::vector<TypedInput>& typed() { return typed_; }
    static void TypeText(const std::string& utf8);
    // A press that repeats while held (the platform's key repeat); SetKey adds the first one.
    static void RepeatKey(Key key);
    // Asks the platform to deliver text (on-screen keyboard, input method).
    static void SetTextInputActive(bool active);
    static bool textInputActive() { return textInputActive_; }

    // The screen in pixels; touches from normalized platform coordinates use it.
    // Counts every key, button, touch, typed text, mouse move and pushed stick or trigger: while
    // it stands still, nobody is playing.
    static std::uint64_t activity() { return activity_; }
    static void NoteActivity() { ++activity_; }

    static void SetScreenSize(int width, int height);
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key k) {
        auto i = static_cast<std::size_t>(k);
        return i < kCount ? i : 0;
    }
    static std::size_t PadIndex(GamepadButton b) {
        auto i = static_cast<std::size_t>(b);
        return i < kPadCount ? i : 0;
    }
    static void RebuildGameTouches();
    struct Finger {
        Touch touch;
        bool endPending = false;   // went up in the frame it came down
        bool gameVisible = true;   // the game may see this finger
        bool cancelShown = false;  // the game was told it is gone
    };
    static Finger* FindFinger(int id);
    static constexpr std::size_t kPadCount = static_cast<std::size_t>(GamepadButton::Count);
    static constexpr std::size_t kAxisCount = static_cast<std::size_t>(GamepadAxis::Count);
    static inline std::vector<Finger> fingers_;
    static inline std::vector<Touch> touches_;
    static inline std::vector<Touch> gameTouches_;
    static inline bool blocked_ = false;
    static inline bool tiltOverridden_ = false;
    static inline float tiltOverride_ = 0;
    static inline bool hasSensor_ = false;
    static inline Vec3 sensor_{0, 0, -1};
    static inline int gamepadCount_ = 0;
    static inline std::array<bool, kPadCount> padHeld_{};
    static inline std::array<bool, kPadCount> padDown_{};
    static inline std::array<float, kAxisCount> axes_{};
    static inline std::vector<TypedInput> typed_;
    static inline bool textInputActive_ = false;
    static inline int screenWidth_ = 1280;
    static inline int screenHeight_ = 720;
    static inline std::array<bool, kCount> held_{};
    static inline std::uint64_t activity_ = 0;
    static inline std::array<bool, kCount> down_{};
    static inline std::array<bool, kCount> up_{};
};

}  // namespace vd
