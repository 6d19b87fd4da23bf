#pragma once
// Tilt steering: the device's sideways lean sets the wheel, half a g is half lock.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vd {

class tilt : public Component {
public:
    // The wheel angle for an accelerometer reading in g.
    static float AngleFor(const Vec3& acceleration) { return -500.0f * acceleration.x; }
    void Update() override;
};

}  // namespace vd
