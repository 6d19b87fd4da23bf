#include "controls/keyboard_gamepad.h"

#include <cmath>

#include "controls/button_ic.h"
#include "controls/ok_kontrol.h"
#include "controls/steer.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace vd {
namespace {

bool EitherDown(Key a, Key b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }
bool EitherHeld(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); }

// The press edge of one of two keys, and the release once neither is held.
void Pedal(Key a, Key b, button_ic& bi, void (button_ic::*press)(), void (button_ic::*release)()) {
    bool held = EitherHeld(a, b);
    if (EitherDown(a, b)) (bi.*press)();
    else if (!held && (Input::GetKeyUp(a) || Input::GetKeyUp(b))) (bi.*release)();
}

// A pad button's press edge, tracked here since the pad reports only what is held.
bool PadEdge(GamepadButton b, bool& was) {
    bool now = Input::GetGamepadButton(b);
    bool edge = now && !was;
    was = now;
    return edge;
}

}  // namespace

void keyboard_gamepad::Start() {
    if (!buttons) {
        if (auto* b = GetComponent<button_ic>()) buttons = b->HandleAs<button_ic>();
    }
    // The arrows' flags outlive a scene; an arrow held while the last one ended must not go
    // on turning the wheel in this one.
    ok_kontrol::sol_deger = ok_kontrol::sag_deger = false;
    ok_kontrol::sol_deger2 = ok_kontrol::sag_deger2 = false;
}

void keyboard_gamepad::Update() {
    button_ic* bi = buttons.get();
    if (!bi) return;

    bool pauseKey = Input::GetKeyDown(Key::Escape);
    bool padPause = PadEdge(GamepadButton::B, padB_);
    padPause = PadEdge(GamepadButton::Start, padStart_) || padPause;
    if (pauseKey || padPause) {
        if (bi->paused()) bi->Continue();
        else bi->Pause();
    }
    // Pedals and steering keys follow the keys through a pause (the clock stands still);
    // the rest waits for the game.
    Pedal(Key::Up, Key::W, *bi, &button_ic::Gaz, &button_ic::Gaz_Cek);
    Pedal(Key::Down, Key::S, *bi, &button_ic::Fren, &button_ic::Fren_Cek);
    if (Input::GetKeyDown(Key::Space)) bi->El_Fren();
    else if (Input::GetKeyUp(Key::Space)) bi->El_Fren_Cek();

    // The arrows' handlers, whatever layout is on screen.
    bool left = EitherHeld(Key::Left, Key::A), right = EitherHeld(Key::Right, Key::D);
    if (left && !keyLeft_) bi->Sol();
    else if (!left && keyLeft_) bi->Sol_Cek();
    if (right && !keyRight_) bi->Sag();
    else if (!right && keyRight_) bi->Sag_Cek();
    keyLeft_ = left;
    keyRight_ = right;
    // The arrow layout moves the wheel itself when it is shown; otherwise the keys do.
    if (ok_kontrol::Steering()) ok_kontrol::StepOncePerFrame();
    if (bi->paused()) return;

    if (Input::GetKeyDown(Key::R) && !bi->isManuel) {
        if (bi->vitesDurumu) bi->Vites_R();
        else bi->Vites_D();
    }
    if (Input::GetKeyDown(Key::H)) bi->CarHorn();
    if (Input::GetKeyDown(Key::C)) bi->NextCam();
    if (Input::GetKeyDown(Key::Q)) bi->SignalLeft();
    if (Input::GetKeyDown(Key::E)) bi->SignalRight();
    if (Input::GetKeyDown(Key::X)) bi->SignalAll();

    if (!Input::gamepadConnected()) return;
    float pedal = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
    if (!padPedal_ && pedal >= kTriggerOn) {
        padPedal_ = true;
        bi->Gaz();
    } else if (padPedal_ && pedal <= kTriggerOff) {
        padPedal_ = false;
        bi->Gaz_Cek();
    }
    float brake = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
    if (!padBrake_ && brake >= kTriggerOn) {
        padBrake_ = true;
        bi->Fren();
    } else if (padBrake_ && brake <= kTriggerOff) {
        padBrake_ = false;
        bi->Fren_Cek();
    }
    bool hand = Input::GetGamepadButton(GamepadButton::A);
    if (hand && !padHandbrake_) bi->El_Fren();
    else if (!hand && padHandbrake_) bi->El_Fren_Cek();
    padHandbrake_ = hand;
    if (PadEdge(GamepadButton::Y, padY_)) bi->ResetCar();
}

void keyboard_gamepad::LateUpdate() {
    // After the wheel and tilt have had their say, so a leaning stick wins the frame.
    if (!Input::gamepadConnected() || (buttons.get() && buttons->paused())) return;
    float x = Input::GetGamepadAxis(GamepadAxis::LeftX);
    if (std::fabs(x) > kStickDeadZone) {
        steer::wheelAngle = -500.0f * x;
        stickSteering_ = true;
    } else if (stickSteering_) {
        steer::wheelAngle = 0;
        stickSteering_ = false;
    }
}

}  // namespace vd
