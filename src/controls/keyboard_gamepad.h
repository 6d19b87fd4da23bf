#pragma once
// Keyboard and gamepad play: the pedal, brake and handbrake keys go through the in-car panel's
// own handlers and shared values, so a key does exactly what its button does. The steering keys
// have their own feel (KeySteering): a person cannot hold an on-screen arrow for 30 ms, but can
// place a wheel by how long a key is held.
//
//   Up/W pedal, Down/S brake, Left/Right or A/D steer, Space handbrake, R drive/reverse,
//   H horn, C camera, Q/E left/right indicator, X hazard, Escape pause and continue (Return
//   resets through the input bridge's reset key).
//   Pad: left stick steers (proportional), right trigger pedal, left trigger brake, A handbrake,
//   B or Start pause and continue, Y reset.
//
// Keys and pad drive only while the driving panel is on screen, as fingers do: when a result
// or the pause menu takes the panel away, whatever they hold is let go, and a key still held
// then (or held while a level loads) counts again only once it has been let go and pressed anew.
#include "controls/key_steering.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class button_ic;

class keyboard_gamepad : public Component {
public:
    Handle<button_ic> buttons;  // default: the panel's handlers on this object

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.3f;

    // The keys put the wheel where it is and nothing has moved it since: the on-screen wheel's
    // own return to the centre leaves it alone.
    static bool KeysHoldWheel();
    // A steering key is down and counting.
    inline static bool steeringKeyHeld = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // A control that counts only once it has been let go since the panel last went away.
    struct Fresh {
        bool blocked = false;
        bool held = false;                      // counted this frame
        bool pressed = false, released = false;  // this frame's edges of `held`
        void Update(bool raw, bool live);
    };

private:
    void Keys(button_ic& bi, bool live);
    void Pad(button_ic& bi, bool live);
    void Steer(bool live);

    Fresh pedalKey_, brakeKey_, handbrakeKey_, leftKey_, rightKey_;
    Fresh padPedal_, padBrake_, padHandbrake_;
    bool padB_ = false, padStart_ = false, padY_ = false;
    bool stickSteering_ = false;
    KeySteering keySteering_;
    inline static float keyHeldAngle_ = 0;
    inline static bool keysHold_ = false;
};

}  // namespace vd
