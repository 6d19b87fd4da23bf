#pragma once
// The tyre works from the wheel's own spin: longitudinal slip (spin speed against ground speed)
// and slip angle are normalised by their peaks and combined, and one grip curve of the combined
// slip gives a force that points along the combined slip, capped by grip x load (a friction
// circle). A locked wheel therefore slides along its direction of travel and has no side grip
// left, which is what makes a handbrake turn. The wheel's spin is integrated in small sub-steps
// inside each physics step, since a tyre is far stiffer than the 50 Hz step.
#include <limits>

#include "platform/vehicle/vehicle_settings.h"

namespace vd {

// What the tyre meets in this step.
struct TyreContact {
    float forwardSpeed = 0;   // m/s of the contact patch along the wheel
    float sideSpeed = 0;      // m/s across it
    float peakForce = 0;      // N the tyre can give at most (grip x ground friction x load)
    float driveTorque = 0;    // N m, positive forwards
    float driveSpinLimit = std::numeric_limits<float>::infinity();  // rad/s the drive stops at (a slipping clutch)
    float brakeTorque = 0;    // N m holding the spin back, either way
    float inertia = 0;        // kg m^2 the wheel turns: its own, and the engine's with the clutch closed
};

struct TyreForce {
    float forward = 0;  // N along the wheel, mean over the step
    float side = 0;     // N across it
};

// Peak force of this wheel's tyre on ground of the given friction under the given load (N).
float TyrePeakForce(const TyreSettings& tyre, const WheelSettings& wheel, float friction, float load);

// Spins the wheel through the step and returns the mean ground force; writes its spin and slip.
TyreForce StepTyre(const TyreSettings& tyre, const WheelSettings& wheel, WheelState& state, const TyreContact& contact,
                   float dt);

}  // namespace vd
