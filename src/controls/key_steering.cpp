/*
 * Moves the wheel angle one Euler step per call, keeping only the last direction and the centre
 * stop between calls.
 */
#include "controls/key_steering.h"

#include <algorithm>
#include <cmath>

namespace vd {

float KeySteering::Step(float angle, int keyDirection, float dt) {
    if (keyDirection != direction) restingAtCentre = false;  // a new press, or a key let go
    direction = keyDirection;
    if (keyDirection == 0 || restingAtCentre || dt <= 0) return angle;

    const float dir = static_cast<float>(keyDirection);
    const bool returning = angle * dir < 0;
    float rate = kCentreRate + kGrowth * std::fabs(angle);
    if (returning) rate *= kReturnFactor;
    float next = angle + dir * rate * dt;
    // From 10 degrees with key -1 and dt 0.1, rate is 360 and next is -26: past centre, so 0.
    if (returning && next * dir >= 0) {
        restingAtCentre = true;
        return 0;
    }
    return std::clamp(next, -kLock, kLock);
}

}  // namespace vd
