/*
 * Trails a target by turning its change of position into a smoothed heading, then placing the rig
 * behind that heading at a damped height. Reset seeds the position, velocity and heading that
 * Update reads and rewrites, so it belongs before the first Update and after a change of target.
 */
#include "cameras/camera_smooth_follow2.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

void CameraSmoothFollow2::TakeViewConfiguration(const VehicleViewConfig& config) {
    target2 = config.lookAtPoint2;
    distance = config.viewDistance;
    height = config.viewHeight;
    rotationDamping = config.viewDamping;
}

void CameraSmoothFollow2::Reset(Transform& rig, Transform* target, const Vec3& targetOffset) {
    (void)rig;
    // Start from what Update will follow, so its first frame sees no jump.
    if (GameObject* second = target2.get()) target = &second->transform();
    if (!target) return;
    lastTargetPosition = target->position() + targetOffset;
    // A made-up forward velocity gives the smoothing a direction to start from while the car
    // stands still.
    smoothVelocity = target->forward() * 2.0f;
    targetHeading = target->eulerAngles().y;
}

void CameraSmoothFollow2::Update(Transform& rig, Transform* target, const Vec3& targetOffset) {
    if (GameObject* second = target2.get()) target = &second->transform();
    if (!target) return;
    const float dt = Time::deltaTime();
    const Vec3 focus = target->position() + targetOffset;
    // A paused game has no velocity to read: heading and smoothing hold.
    if (dt > 0) {
        Vec3 velocity = (focus - lastTargetPosition) / dt;
        lastTargetPosition = focus;
        velocity.y = 0;
        // Below this speed the heading holds, so jitter in a nearly parked car doesn't swing the
        // camera.
        if (glm::length(velocity) > 1) {
            smoothVelocity += (velocity - smoothVelocity) * Clamp01(velocityDamping * dt);
            targetHeading = std::atan2(smoothVelocity.x, smoothVelocity.z) * 57.29578f;
        }
    }
    if (!followVelocity) targetHeading = target->eulerAngles().y;

    float heading = LerpAngle(rig.eulerAngles().y, targetHeading, rotationDamping * dt);
    float y = Lerp(rig.position().y, focus.y + height, Clamp01(heightDamping * dt));
    Vec3 p = focus - EulerDegrees(Vec3(0, heading, 0)) * Vec3(0, 0, distance);
    // The height is damped apart from the heading, so bumps reach the camera softened.
    p.y = y;
    rig.SetPosition(p);
    rig.LookAt(focus + Vec3(0, height * viewHeightRatio, 0));
}

}  // namespace vd
