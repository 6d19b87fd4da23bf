#pragma once
// The game's mode for the vehicle package's camera rig (its slot 2): trails the car along its
// direction of travel with damped heading and height, and may follow the car's second look-at
// point instead of the car itself.
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/vehicle/vehicle_camera_rig.h"

namespace vd {

class GameObject;

class CameraSmoothFollow2 : public VehicleCameraMode {
public:
    float distance = 10, height = 5;
    float viewHeightRatio = 0.5f;
    float heightDamping = 2, rotationDamping = 3;
    bool followVelocity = true;
    float velocityDamping = 5;
    Handle<GameObject> target2;

    Vec3 lastTargetPosition{0.0f};
    Vec3 smoothVelocity{0.0f};
    float targetHeading = 0;  // degrees

    void TakeViewConfiguration(const VehicleViewConfig& config) override;
    void Reset(Transform& rig, Transform* target, const Vec3& targetOffset) override;
    void Update(Transform& rig, Transform* target, const Vec3& targetOffset) override;
};

}  // namespace vd
