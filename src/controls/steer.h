#pragma once
#include "platform/core/component.h"

namespace vd {

// The steering wheel on screen. Only the shared angle lives here so far.
class steer : public Component {
public:
    // Degrees of steering-wheel rotation, positive turned left; the wheel and arrows keep it
    // within -500..500, tilt steering may go beyond.
    inline static float wheelAngle = 0;
};

}  // namespace vd
