#pragma once
// The probes no one class owns: the platform's own ("time.scale", "scene.name", "car.speed") and
// the dressed car's. Every class lists its own beside its code (platform/core/probes.h).
#include "platform/core/probes.h"

namespace vd {

// The platform's and the player car's probes.
void RegisterGameProbes();
// The dressed car's and the garage's (garage_probes.cpp); RegisterGameProbes calls it.
void RegisterGarageProbes();

}  // namespace vd
