#pragma once
// Where a free drive may put the car: the maps lay these out, the free-roam controller uses them.
#include "platform/core/math.h"

namespace vd {

struct SpawnPoint {
    Vec3 position{0.0f};
    float heading = 0;          // degrees about the vertical
    bool keepRotation = true;   // the car keeps the heading it already has
};

}  // namespace vd
