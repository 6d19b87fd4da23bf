#pragma once
// One wheel's suspension: a ray cast down from the wheel's mount finds the ground; a spring
// and damper (with a stiff bump stop past full compression) hold the body up.
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vd {

class Rigidbody;

struct SuspensionContact {
    RaycastHit hit;
    Vec3 groundVelocity{0.0f};  // m/s of the ground under the wheel (zero unless it is a moving body)
};

// Finds the wheel's ground and spring force for this step: fills the state's travel, load
// (N, along the ground's normal, to be applied at the contact point), ground kind and contact
// point. Off the ground it clears them and returns false.
bool UpdateSuspension(PhysicsWorld& physics, const Rigidbody& body, const WheelSettings& wheel, WheelState& state,
                      SuspensionContact& contact);

}  // namespace vd
