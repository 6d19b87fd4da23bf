#pragma once
// The probes no one class owns: the platform's own ("time.scale", "scene.name", "car.speed"). Every class lists its own beside its code (platform/core/probes.h).
#include "platform/core/probes.h"

namespace vd {

// The platform's and the player car's probes.
void RegisterGameProbes();

}  // namespace vd
