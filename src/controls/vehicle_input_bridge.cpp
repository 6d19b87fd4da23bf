/*
 * Carries the shared controls to the car in two stages. Update runs per frame and only notes a
 * reset key press; FixedUpdate maps the static flags and wheel angle through Map, writes the four
 * inputs and then performs a noted reset. Map depends on its arguments alone.
 */
#include "controls/vehicle_input_bridge.h"

#include "controls/car_reset.h"
#include "controls/steer.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

VehicleInputs VehicleInputBridge::Map(float wheelAngle, std::int32_t g, std::int32_t r, std::int32_t b,
                                      std::int32_t h, float v, bool continuous, bool ctrlHeld) {
    VehicleInputs in;
    // The wheel counts left as positive and the car's steer has the opposite sign: 250 gives -0.5.
    // Nothing is clamped here, so an angle beyond 500 gives more than 1 in size.
    in.steer = -wheelAngle / 500.0f;
    if (continuous) {
        // The reverse pedal first; the service brake only counts with neither drive pedal held.
        if (r >= 1) {
            // With r at 1 the throttle is -1, whatever the forward pedal and service brake say.
            in.throttle = static_cast<float>(-r);
        } else if (g >= 1 && v >= -0.1f) {
            in.throttle = static_cast<float>(g);
        } else if (g >= 1) {
            in.brake = static_cast<float>(g);  // rolling backwards: the forward pedal brakes first
        } else {
            in.brake = static_cast<float>(b);
        }
    } else if (ctrlHeld) {
        // Outside continuous mode the second pedal brakes, and Control turns it into reverse
        // drive; b is not read.
        in.throttle = static_cast<float>(-r);
    } else {
        in.throttle = static_cast<float>(g);
        in.brake = static_cast<float>(r);
    }
    in.handbrake = static_cast<float>(h);
    return in;
}

void VehicleInputBridge::OnEnable() {
    // A target assigned beforehand is kept.
    if (!targetCar) {
        if (auto* car = GetComponent<VehicleController>()) targetCar = car->HandleAs<VehicleController>();
    }
}

void VehicleInputBridge::Update() {
    // A frame may contain no physics step, so the press is held in resetPending until FixedUpdate
    // uses it.
    if (targetCar && Input::GetKeyDown(resetKey)) resetPending = true;
}

void VehicleInputBridge::FixedUpdate() {
    VehicleController* car = targetCar.get();
    if (!car) return;
    bool ctrl = Input::GetKey(Key::LeftCtrl) || Input::GetKey(Key::RightCtrl);
    VehicleInputs in = Map(steer::wheelAngle, gaz, fren, brake, elFreni, car->speed(), continuousForwardAndReverse, ctrl);
    car->steerInput = in.steer;
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->handbrakeInput = in.handbrake;
    if (resetPending) {
        ResetVehicle(*car);
        resetPending = false;
    }
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"VehicleInputBridge.gaz", ValueProbe(&VehicleInputBridge::gaz)},
    {"VehicleInputBridge.fren", ValueProbe(&VehicleInputBridge::fren)},
    {"VehicleInputBridge.elFreni", ValueProbe(&VehicleInputBridge::elFreni)},
    {"VehicleInputBridge.brake", ValueProbe(&VehicleInputBridge::brake)},
};
}  // namespace

}  // namespace vd
