#pragma once
#include "platform/core/component.h"

namespace vd {

// The in-car button panel. Only the shared brake-pedal state lives here so far.
class button_ic : public Component {
public:
    inline static bool frenDurumu = false;  // the brake pedal is held
};

}  // namespace vd
