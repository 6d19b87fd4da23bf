#pragma once
// The car resets the game adds: upright where it stands, and the on-screen reset control's gated
// version of it.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace vd {

class VehicleController;

// Puts the car upright where it is: heading kept, pitch and roll 0, lifted 1.6 m, stopped.
void ResetVehicle(VehicleController& car);

// Sits on the player's car beside its VehicleController.
class CarReset : public Component {
public:
    static constexpr float kLift = 1.6f;  // m
    static constexpr float kGate = 1.0f;  // s of game time between two resets of the control

    // A reset through ResetCar is allowed only while this is true.
    bool resetLimiter = true;
    Handle<VehicleController> car;  // the car on this object unless set

    // The gated reset of the on-screen control: once a second of game time at most.
    void ResetCar();

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ReleaseResetLimiter();
};

}  // namespace vd
