#pragma once
// Keyboard and gamepad play: every key and pad control goes through the in-car panel's own
// handlers and shared values, so a key does exactly what its button does.
//
//   Up/W pedal, Down/S brake, Left/Right or A/D steer (the arrows' path), Space handbrake,
//   R drive/reverse, H horn, C camera, Q/E left/right indicator, X hazard, Escape pause and
//   continue (Return resets through the input bridge's reset key).
//   Pad: left stick steers, right trigger pedal, left trigger brake, A handbrake, B or Start
//   pause and continue, Y reset.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class button_ic;

class keyboard_gamepad : public Component {
public:
    Handle<button_ic> buttons;  // default: the panel's handlers on this object

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.3f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool padPedal_ = false, padBrake_ = false, padHandbrake_ = false;
    bool padB_ = false, padStart_ = false, padY_ = false;
    bool stickSteering_ = false;
    bool keyLeft_ = false, keyRight_ = false;
};

}  // namespace vd
