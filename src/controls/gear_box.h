#pragma once
#include "platform/core/component.h"

namespace vd {

// The manual gearbox's shared gear (-1 reverse, 0 neutral, 1..5 forward); the gearbox itself
// is built with the dashboard.
class GearBox : public Component {
public:
    inline static int manuelGear = 0;
};

}  // namespace vd
