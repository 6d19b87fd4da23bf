#pragma once
// "Drift": a wide asphalt pad with cone slaloms and drift circles, walled in by tyre stacks.
#include "platform/core/math.h"

namespace vd {

class World;

// Builds the map (sun, sky, fog, geometry and colliders); returns where the car starts.
Vec3 BuildDriftArea(World& world);

}  // namespace vd
