#pragma once
// Who drives a level in the check. The autopilot writes the shared pedal flags and the steering
// angle straight, with perfect timing. A person model drives through the keyboard instead: it
// sees what the autopilot would do, acts on it a reaction time later, presses whole keys for
// whole frames (a held key moves the wheel, which stays where it is let go), has its
// pedals only on or off, and drives at a share of the autopilot's planned pace.
#include <deque>
#include <functional>

#include "platform/core/engine.h"

namespace vd {

struct DriverModel {
    const char* name = "autopilot";
    bool keys = false;     // through the keyboard, not the shared values
    float reaction = 0;    // seconds from seeing to pressing
    float pace = 1;        // share of the autopilot's planned speeds
    bool flatOut = false;  // only holds the pedal down: no steering, no brake
};

inline constexpr DriverModel kAutopilot{};
inline bool IsAutopilot(const DriverModel& d) { return !d.keys; }
// The player the levels are tuned for, and a slow one who should still win but not shine.
inline constexpr DriverModel kHumanDriver{"human", true, 0.25f, 0.85f};
inline constexpr DriverModel kSlowDriver{"70 %", true, 0.25f, 0.70f};
// A player who only holds the pedal: a course may throw them in the water, never leave them
// standing with no result.
inline constexpr DriverModel kFlatOut{"flat out", true, 0, 1, true};

// What the autopilot would press this frame.
struct DriveIntent {
    float wheel = 0;  // steering-wheel degrees, + left
    bool forward = false, reverse = false, brake = false;
};

// Turns the autopilot's intents into key presses, each frame before the game reads its input.
// `think` runs the autopilot's step once; what it wrote to the shared values is taken as its
// intent and the values are put back, so only the keys move the car.
class KeyDriver : public EngineSystem {
public:
    KeyDriver(const DriverModel& model, std::function<void()> think);
    void BeginFrame() override;

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kShortestSteerPress = 0.05f;  // a quick tap, not a frame's flicker
    static constexpr float kShortestPedalPress = 0.1f;
    static constexpr float kSteerBand = 8.0f;            // wheel degrees it lets be

private:
    DriveIntent Sense();
    void Steer(const DriveIntent& want);
    void Pedals(const DriveIntent& want);
    bool Press(int key, bool held, float shortest);

    DriverModel model_;
    std::function<void()> think_;
    std::deque<DriveIntent> seen_;
    float now_ = 0;
    float changedAt_[5] = {-1, -1, -1, -1, -1};  // left, right, up, down, gear key
    bool held_[5] = {};
};

}  // namespace vd
