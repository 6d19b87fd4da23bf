#pragma once
// Tilt steering: the device's sideways lean sets the wheel, half a g is half lock.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vd {

class tilt : public Component {
public:
    // The wheel angle for an accelerometer reading in g.
    static float AngleFor(const Vec3& acceleration) { return -500.0f * acceleration.x; }
    // The lean the scheme steers by: a sensor's (or a script's) first; on a desktop without
    // one, J and L lean it half a g each way, ahead of the gamepad stick's stand-in. (Q and E
    // are the indicators.)
    static Vec3 Reading();
    void Update() override;
};

}  // namespace vd
