/*
 * Moves a camera rig with a target vehicle through interchangeable modes held in three slots, one
 * of them active. The modes get the car's view configuration before they are reset, since Reset
 * may place the rig by it. Start settles the target, Update handles the key that changes mode, and
 * LateUpdate lets the active mode move the rig. An empty active slot or a missing target leaves
 * the rig where it is, unless a mode has an attach point of its own.
 */
#include "platform/vehicle/vehicle_camera_rig.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

// Turns by the difference between the angles, so 350 to 10 at t = 0.5 gives 360; the result is not
// wrapped back.
float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

void CameraAttachMode::TakeViewConfiguration(const VehicleViewConfig& config) { attachPoint = config.lookAtPoint; }

void CameraAttachMode::Update(Transform& rig, Transform* target, const Vec3& targetOffset) {
    (void)targetOffset;
    // The attach point wins over the target, whose own pose is the fallback.
    if (GameObject* point = attachPoint.get()) {
        rig.SetPose(point->transform().position(), point->transform().rotation());
    } else if (target) {
        rig.SetPose(target->position(), target->rotation());
    }
}

// Only the rotation damping comes from the car; heightDamping keeps the mode's own value.
void CameraSmoothFollowMode::TakeViewConfiguration(const VehicleViewConfig& config) {
    distance = config.viewDistance;
    height = config.viewHeight;
    rotationDamping = config.viewDamping;
}

// Jumps straight to the resting place without damping, so a new mode or target does not start with
// a long sweep. At heading 0, distance 6 and height 2 the rig sits at the focus plus (0, 2, -6).
void CameraSmoothFollowMode::Reset(Transform& rig, Transform* target, const Vec3& targetOffset) {
    if (!target) return;
    float heading = target->eulerAngles().y;
    Vec3 focus = target->position() + targetOffset;
    Vec3 back = EulerDegrees(Vec3(0, heading, 0)) * Vec3(0, 0, -distance);
    rig.SetPosition(focus + back + Vec3(0, height, 0));
    rig.LookAt(focus);
}

void CameraSmoothFollowMode::Update(Transform& rig, Transform* target, const Vec3& targetOffset) {
    if (!target) return;
    float dt = Time::deltaTime();
    Vec3 focus = target->position() + targetOffset;
    // The rig's own heading is the memory between frames. Damping 3 at a step of 0.02 s closes 6%
    // of the remaining angle.
    float heading = LerpAngle(rig.eulerAngles().y, target->eulerAngles().y, rotationDamping * dt);
    float y = Lerp(rig.position().y, focus.y + height, heightDamping * dt);
    Vec3 p = focus + EulerDegrees(Vec3(0, heading, 0)) * Vec3(0, 0, -distance);
    p.y = y;
    rig.SetPosition(p);
    // Aimed after the move. The rig is straight behind the focus on the damped heading, so looking
    // at it keeps that heading for the next frame.
    rig.LookAt(focus);
}

VehicleCameraRig::VehicleCameraRig() {
    modes_[0] = std::make_unique<CameraAttachMode>();
    modes_[1] = std::make_unique<CameraSmoothFollowMode>();
}

VehicleCameraMode* VehicleCameraRig::modeObject(CameraMode slot) const {
    return modes_[static_cast<std::size_t>(slot)].get();
}

void VehicleCameraRig::SetModeObject(CameraMode slot, std::unique_ptr<VehicleCameraMode> object) {
    auto& entry = modes_[static_cast<std::size_t>(slot)];
    bool active = slot == mode && entry;
    // The outgoing mode is told while it still exists; the assignment below destroys it.
    if (active) entry->OnDisable(transform());
    entry = std::move(object);
    if (!entry) return;
    if (VehicleController* car = target.get()) entry->TakeViewConfiguration(car->viewConfig);
    if (slot == mode) entry->Reset(transform(), TargetTransform(), TargetOffset());
}

void VehicleCameraRig::SetMode(CameraMode next) {
    // Asking for an empty slot changes nothing.
    if (!modes_[static_cast<std::size_t>(next)]) return;
    if (VehicleCameraMode* current = modeObject(mode); current && next != mode) current->OnDisable(transform());
    mode = next;
    modeObject(mode)->Reset(transform(), TargetTransform(), TargetOffset());
}

void VehicleCameraRig::NextMode() {
    // The third step comes back to the current slot, so when no other is filled the key just
    // resets the current mode.
    for (int step = 1; step <= 3; ++step) {
        auto next = static_cast<CameraMode>((static_cast<int>(mode) + step) % 3);
        if (modes_[static_cast<std::size_t>(next)]) {
            SetMode(next);
            return;
        }
    }
}

void VehicleCameraRig::SetTarget(VehicleController* car) {
    target = car ? car->HandleAs<VehicleController>() : Handle<VehicleController>();
    if (car) {
        // Each filled mode is configured, not just the active one, because SetMode does not hand
        // the configuration over.
        for (auto& m : modes_) {
            if (m) m->TakeViewConfiguration(car->viewConfig);
        }
    }
    if (VehicleCameraMode* current = modeObject(mode)) current->Reset(transform(), TargetTransform(), TargetOffset());
}

Transform* VehicleCameraRig::TargetTransform() const {
    VehicleController* car = target.get();
    return car ? &car->transform() : nullptr;
}

Vec3 VehicleCameraRig::TargetOffset() const {
    VehicleController* car = target.get();
    Rigidbody* body = car ? car->rigidbody() : nullptr;
    // Without a body the modes aim at the car's origin.
    if (!body) return Vec3(0.0f);
    // The centre of mass where the car is drawn (between physics steps), so the camera moves
    // as smoothly as the car on screen.
    Vec3 drawnCenter = body->renderPosition() + body->renderRotation() * body->centerOfMass();
    return drawnCenter - car->transform().position();
}

void VehicleCameraRig::Start() {
    if (target) {
        // A target set beforehand still goes through SetTarget, which configures the modes and
        // places the rig.
        SetTarget(target.get());
        return;
    }
    VehicleController* found = nullptr;
    if (GameObject* player = GameObject::FindWithTag("Player")) found = player->GetComponent<VehicleController>();
    if (!found) found = FindObjectOfType<VehicleController>();
    SetTarget(found);
}

void VehicleCameraRig::Update() {
    if (Input::GetKeyDown(changeCameraKey)) NextMode();
}

void VehicleCameraRig::LateUpdate() {
    if (VehicleCameraMode* current = modeObject(mode)) current->Update(transform(), TargetTransform(), TargetOffset());
}

}  // namespace vd
