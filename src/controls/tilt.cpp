#include "controls/tilt.h"

#include <cmath>

#include "controls/keyboard_gamepad.h"
#include "controls/ok_kontrol.h"
#include "controls/steer.h"
#include "platform/input/input.h"

namespace vd {

Vec3 tilt::Reading() {
    if (!Input::tiltReported()) {
        // Both keys together cancel out and leave the reading to Input::acceleration. L alone
        // gives x = 0.5 and z = -0.866, a vector of length 1.
        float keys = (Input::GetKey(Key::L) ? 0.5f : 0.0f) - (Input::GetKey(Key::J) ? 0.5f : 0.0f);
        if (keys != 0) return Vec3(keys, 0.0f, -std::sqrt(1.0f - keys * keys));
    }
    return Input::acceleration();
}

void tilt::Update() {
    // The on-screen arrows and the steering keys borrow the wheel while they steer.
    if (ok_kontrol::Steering() || keyboard_gamepad::steeringKeyHeld) return;
    steer::wheelAngle = AngleFor(Reading());
}

}  // namespace vd
