/*
 * Turns a ray cast into one wheel's contact and load for the step. The caller's contact receives
 * the hit and the ground's velocity, and the wheel state receives the rest.
 */
#include "platform/vehicle/suspension.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace vd {
namespace {
// Past full compression the bump stop is this many times stiffer than the spring.
constexpr float kBumpStopStiffness = 5.0f;
}  // namespace

bool UpdateSuspension(PhysicsWorld& physics, const Rigidbody& body, const WheelSettings& wheel, WheelState& state,
                      SuspensionContact& contact) {
    const Quat rot = body.rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 mount = body.position() + rot * wheel.position;
    const float travel = std::max(0.0f, wheel.suspensionDistance);
    RaycastHit& hit = contact.hit;
    state.grounded = physics.Raycast(mount, -up, travel + wheel.radius, hit, layers::kDefaultRaycastLayers, true, &body);
    // Contact point and ground kind keep their old values here, so they count only while grounded
    // is true.
    if (!state.grounded) {
        state.springLength = travel;
        state.compression = 0;
        state.load = 0;
        state.combinedSlip = state.forwardSlip = state.sidewaysSlip = 0;
        return false;
    }
    // With travel 0.3, radius 0.35 and a hit at 0.5, the spring is 0.15 long and squeezed by 0.15.
    // A hit nearer than the radius makes the length negative, which brings in the bump stop.
    const float springLength = hit.distance - wheel.radius;
    const float squeeze = travel - springLength;
    contact.groundVelocity = hit.rigidbody ? hit.rigidbody->GetPointVelocity(hit.point) : Vec3(0.0f);
    const Vec3 pointVelocity = body.GetPointVelocity(hit.point) - contact.groundVelocity;
    // Positive while the body sinks towards the ground, so the damper adds to the spring then and
    // takes away on the rebound.
    const float closing = -glm::dot(pointVelocity, up);
    float force = wheel.spring * squeeze + wheel.damper * closing;
    if (springLength < 0) force += wheel.spring * kBumpStopStiffness * -springLength;
    state.springLength = std::max(0.0f, springLength);
    state.compression = travel > 0 ? Clamp01(squeeze / travel) : 1.0f;
    // A fast rebound can make the sum negative, but a wheel cannot pull the car down.
    state.load = std::max(0.0f, force);
    state.contactPoint = hit.point;
    state.groundKind = hit.collider ? hit.collider->groundKind : GroundKind::Asphalt;
    return true;
}

}  // namespace vd
