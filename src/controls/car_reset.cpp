#include "controls/car_reset.h"

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

void ResetVehicle(VehicleController& car) {
    Rigidbody* body = car.rigidbody();
    if (!body) return;
    // Only the yaw survives: a car rolled over at (0, 90, 180) ends at (0, 90, 0).
    float heading = car.transform().localEulerAngles().y;
    body->MoveRotation(EulerDegrees(Vec3(0, heading, 0)));
    body->MovePosition(body->position() + Vec3(0, CarReset::kLift, 0));
    car.Halt();
}

void CarReset::OnEnable() {
    if (!car) {
        if (auto* c = GetComponent<VehicleController>()) car = c->HandleAs<VehicleController>();
    }
}

void CarReset::OnDisable() {
    // The gate's wait ends with the object; a gate left shut would never open again.
    resetLimiter = true;
}

void CarReset::ResetCar() {
    if (!resetLimiter) return;
    if (VehicleController* c = car.get()) ResetVehicle(*c);
    // The gate shuts even when there was no car to reset.
    resetLimiter = false;
    StartRoutine(ReleaseResetLimiter());
}

Routine CarReset::ReleaseResetLimiter() {
    co_await WaitForSeconds{kGate};
    resetLimiter = true;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"CarReset.resetLimiter", FieldProbe(&CarReset::resetLimiter)},
};
}  // namespace

}  // namespace vd
