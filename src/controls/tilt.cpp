#include "controls/tilt.h"

#include "controls/ok_kontrol.h"
#include "controls/steer.h"
#include "platform/input/input.h"

namespace vd {

void tilt::Update() {
    // The keyboard's arrows borrow the wheel while they steer.
    if (ok_kontrol::Steering()) return;
    steer::wheelAngle = AngleFor(Input::acceleration());
}

}  // namespace vd
