#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/input/input.h"

namespace vd {

class VehicleController;

// The car's four inputs as the bridge sets them.
struct VehicleInputs {
    float steer = 0, throttle = 0, brake = 0, handbrake = 0;
    bool operator==(const VehicleInputs&) const = default;
};

// Turns the shared pedal flags and steering angle, written by the on-screen controls, into the
// player car's inputs once per physics step (in FixedUpdate, so the car's own step, which runs
// after every FixedUpdate, uses them at once).
class VehicleInputBridge : public Component {
public:
    // Shared pedal flags: 0 released, 1 held.
    inline static std::int32_t gaz = 0;      // forward drive pedal
    inline static std::int32_t fren = 0;     // reverse drive pedal
    inline static std::int32_t elFreni = 0;  // handbrake
    inline static std::int32_t brake = 0;    // service brake

    Handle<VehicleController> targetCar;     // when unset on enable: the car on this object
    bool continuousForwardAndReverse = true;
    Key resetKey = Key::Return;
    bool resetPending = false;

    // The mapping rule. forwardSpeed is the car's signed forward speed in m/s; ctrlHeld means
    // either Control key is down.
    static VehicleInputs Map(float wheelAngle, std::int32_t gaz, std::int32_t fren, std::int32_t brake,
                             std::int32_t elFreni, float forwardSpeed, bool continuous, bool ctrlHeld);

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace vd
