#include "controls/keyboard_gamepad.h"

#include <cmath>

#include "controls/button_ic.h"
#include "controls/steer.h"
#include "platform/core/game_object.h"
#include "platform/core/probes.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace vd {
namespace {

bool EitherHeld(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); }
// Held from before this frame: across the load, not pressed just now.
bool HeldOver(Key a, Key b) {
    return (Input::GetKey(a) && !Input::GetKeyDown(a)) || (Input::GetKey(b) && !Input::GetKeyDown(b));
}

// A pad button's press edge, tracked here since the pad reports only what is held.
bool PadEdge(GamepadButton b, bool& was) {
    bool now = Input::GetGamepadButton(b);
    bool edge = now && !was;
    was = now;
    return edge;
}

// A trigger as a held control, with a gap between on and off so a trembling finger does not
// pump the pedal.
bool TriggerHeld(GamepadAxis axis, bool wasHeld) {
    if (!Input::gamepadConnected()) return false;
    float v = Input::GetGamepadAxis(axis);
    return wasHeld ? v > keyboard_gamepad::kTriggerOff : v >= keyboard_gamepad::kTriggerOn;
}

void Follow(const keyboard_gamepad::Fresh& f, button_ic& bi, void (button_ic::*press)(),
            void (button_ic::*release)()) {
    if (f.pressed) (bi.*press)();
    else if (f.released) (bi.*release)();
}

}  // namespace

void keyboard_gamepad::Fresh::Update(bool raw, bool live) {
    if (!live) blocked = true;
    else if (!raw) blocked = false;
    bool now = live && raw && !blocked;
    pressed = now && !held;
    released = !now && held;
    held = now;
}

bool keyboard_gamepad::KeysHoldWheel() { return keysHold_ && steer::wheelAngle == keyHeldAngle_; }

void keyboard_gamepad::Start() {
    if (!buttons) {
        if (auto* b = GetComponent<button_ic>()) buttons = b->HandleAs<button_ic>();
    }
    // A key held while the level loaded belongs to the last one: it counts once pressed anew.
    pedalKey_.blocked = HeldOver(Key::Up, Key::W);
    brakeKey_.blocked = HeldOver(Key::Down, Key::S);
    handbrakeKey_.blocked = HeldOver(Key::Space, Key::Space);
    leftKey_.blocked = HeldOver(Key::Left, Key::A);
    rightKey_.blocked = HeldOver(Key::Right, Key::D);
    padPedal_.blocked = TriggerHeld(GamepadAxis::RightTrigger, false);
    padBrake_.blocked = TriggerHeld(GamepadAxis::LeftTrigger, false);
    padHandbrake_.blocked = Input::gamepadConnected() && Input::GetGamepadButton(GamepadButton::A);
    keySteering_ = {};
    keysHold_ = false;
    steeringKeyHeld = false;
}

void keyboard_gamepad::Update() {
    button_ic* bi = buttons.get();
    if (!bi) return;

    bool pauseKey = Input::GetKeyDown(Key::Escape);
    bool padPause = PadEdge(GamepadButton::B, padB_);
    padPause = PadEdge(GamepadButton::Start, padStart_) || padPause;
    if (pauseKey || padPause) {
        if (bi->paused()) bi->Continue();
        else if (bi->driving()) bi->Pause();  // not over a result: the panel has its own exits
    }
    bool live = bi->driving();
    Keys(*bi, live);
    Steer(live);
    Pad(*bi, live);
}

void keyboard_gamepad::Keys(button_ic& bi, bool live) {
    pedalKey_.Update(EitherHeld(Key::Up, Key::W), live);
    brakeKey_.Update(EitherHeld(Key::Down, Key::S), live);
    handbrakeKey_.Update(Input::GetKey(Key::Space), live);
    Follow(pedalKey_, bi, &button_ic::Gaz, &button_ic::Gaz_Cek);
    Follow(brakeKey_, bi, &button_ic::Fren, &button_ic::Fren_Cek);
    Follow(handbrakeKey_, bi, &button_ic::El_Fren, &button_ic::El_Fren_Cek);
    if (!live) return;

    if (Input::GetKeyDown(Key::R) && !bi.isManuel) {
        if (bi.vitesDurumu) bi.Vites_R();
        else bi.Vites_D();
    }
    if (Input::GetKeyDown(Key::H)) bi.CarHorn();
    if (Input::GetKeyDown(Key::C)) bi.NextCam();
    if (Input::GetKeyDown(Key::Q)) bi.SignalLeft();
    if (Input::GetKeyDown(Key::E)) bi.SignalRight();
    if (Input::GetKeyDown(Key::X)) bi.SignalAll();
}

void keyboard_gamepad::Steer(bool live) {
    leftKey_.Update(EitherHeld(Key::Left, Key::A), live);
    rightKey_.Update(EitherHeld(Key::Right, Key::D), live);
    steeringKeyHeld = leftKey_.held || rightKey_.held;
    if (!live) {
        keysHold_ = false;
        return;
    }
    int direction = (leftKey_.held ? 1 : 0) - (rightKey_.held ? 1 : 0);
    if (!steeringKeyHeld && !KeysHoldWheel()) {
        keySteering_.Step(steer::wheelAngle, 0, 0);  // a fresh press starts from wherever it is
        keysHold_ = false;
        return;
    }
    steer::wheelAngle = keySteering_.Step(steer::wheelAngle, direction, Time::deltaTime());
    keyHeldAngle_ = steer::wheelAngle;
    keysHold_ = true;
}

void keyboard_gamepad::Pad(button_ic& bi, bool live) {
    padPedal_.Update(TriggerHeld(GamepadAxis::RightTrigger, padPedal_.held), live);
    padBrake_.Update(TriggerHeld(GamepadAxis::LeftTrigger, padBrake_.held), live);
    padHandbrake_.Update(Input::gamepadConnected() && Input::GetGamepadButton(GamepadButton::A), live);
    Follow(padPedal_, bi, &button_ic::Gaz, &button_ic::Gaz_Cek);
    Follow(padBrake_, bi, &button_ic::Fren, &button_ic::Fren_Cek);
    Follow(padHandbrake_, bi, &button_ic::El_Fren, &button_ic::El_Fren_Cek);
    bool reset = PadEdge(GamepadButton::Y, padY_);
    if (live && reset) bi.ResetCar();
}

void keyboard_gamepad::LateUpdate() {
    // After the wheel and tilt have had their say, so a leaning stick wins the frame.
    button_ic* bi = buttons.get();
    bool live = Input::gamepadConnected() && bi && bi->driving();
    float x = live ? Input::GetGamepadAxis(GamepadAxis::LeftX) : 0.0f;
    if (std::fabs(x) > kStickDeadZone) {
        steer::wheelAngle = -500.0f * x;
        stickSteering_ = true;
    } else if (stickSteering_) {
        steer::wheelAngle = 0;
        stickSteering_ = false;
    }
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"keyboard_gamepad.steeringKeyHeld", ValueProbe(&keyboard_gamepad::steeringKeyHeld)},
};
}  // namespace

}  // namespace vd
