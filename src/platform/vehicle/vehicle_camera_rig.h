#pragma once
// The vehicle package's camera rig: one object (holding the camera or its parent) driven by
// one of several interchangeable modes. The list has three slots: attach to the car (0), the
// package's smooth follow (1), and a slot the game fills with a mode of its own (2). Modes get
// the car's transform and an offset to its centre of mass as drawn (interpolated between
// physics steps).
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace vd {

class Transform;
class VehicleController;
struct VehicleViewConfig;

enum class CameraMode { AttachTo = 0, SmoothFollow = 1, GameMode = 2 };

class VehicleCameraMode {
public:
    virtual ~VehicleCameraMode() = default;
    // The rig took a car that offers a view configuration.
    virtual void TakeViewConfiguration(const VehicleViewConfig& config) { (void)config; }
    // This mode became the active one.
    virtual void Reset(Transform& rig, Transform* target, const Vec3& targetOffset) {
        (void)rig, (void)target, (void)targetOffset;
    }
    // Every frame after all frame updates, while active.
    virtual void Update(Transform& rig, Transform* target, const Vec3& targetOffset) {
        (void)rig, (void)target, (void)targetOffset;
    }
    // This mode stopped being the active one.
    virtual void OnDisable(Transform& rig) { (void)rig; }
};

// Sits exactly on the car's attach point (a driver's-eye object), or on the car.
class CameraAttachMode : public VehicleCameraMode {
public:
    Handle<GameObject> attachPoint;
    void TakeViewConfiguration(const VehicleViewConfig& config) override;
    void Update(Transform& rig, Transform* target, const Vec3& targetOffset) override;
};

// Behind the car's facing, with damped heading and height, looking at the target.
class CameraSmoothFollowMode : public VehicleCameraMode {
public:
    float distance = 6.5f;
    float height = 2.2f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    void TakeViewConfiguration(const VehicleViewConfig& config) override;
    void Reset(Transform& rig, Transform* target, const Vec3& targetOffset) override;
    void Update(Transform& rig, Transform* target, const Vec3& targetOffset) override;
};

class VehicleCameraRig : public Component {
public:
    VehicleCameraRig();

    Handle<VehicleController> target;  // if unset at start: the car tagged "Player", else the first car
    CameraMode mode = CameraMode::SmoothFollow;
    Key changeCameraKey = Key::C;

    VehicleCameraMode* modeObject(CameraMode slot) const;
    // Puts a mode object into a slot (the game's own mode goes into GameMode).
    void SetModeObject(CameraMode slot, std::unique_ptr<VehicleCameraMode> object);
    void SetMode(CameraMode next);
    // The next filled slot after the current one, round the list.
    void NextMode();
    void SetTarget(VehicleController* car);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Transform* TargetTransform() const;
    Vec3 TargetOffset() const;
    std::array<std::unique_ptr<VehicleCameraMode>, 3> modes_;
};

// Heading-wise interpolation the short way round, degrees.
float LerpAngle(float from, float to, float t);

}  // namespace vd
