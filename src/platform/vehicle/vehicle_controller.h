#pragma once
// The car: a rigid body on four raycast wheels. Each physics step runs, in this order, the
// steering, the drivetrain (drivetrain.h), each wheel's suspension (suspension.h) and each
// tyre (tyre.h), then the body's drag. The set-up is in the settings structs
// (vehicle_settings.h); what the car is doing is in the wheels' state and the drivetrain state.
#include <array>

#include "platform/core/component.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/suspension.h"
#include "platform/vehicle/vehicle_settings.h"

namespace vd {

class Rigidbody;

class VehicleController : public Component, public PhysicsStepListener {
public:
    VehicleController();

    // Inputs, written by the game every physics step. The car limits throttle to -1..1 and brake
    // and handbrake to 0..1 when it reads them; steering beyond +-1 saturates at the maximum
    // road-wheel angle.
    float steerInput = 0;     // -1 full left .. +1 full right
    float throttleInput = 0;  // negative drives backwards
    float brakeInput = 0;
    float handbrakeInput = 0;

    // Settings the game may change at run time.
    float maxForwardSpeed = 55.0f;    // m/s; no drive beyond it
    float maxReverseSpeed = 12.0f;    // m/s
    float rollingResistance = 0.02f;  // share of each wheel's load
    bool tractionControl = true;      // holds driven wheels under the spin limit
    bool brakeAssist = true;          // holds braked wheels under the lock limit
    bool steeringLimit = true;        // less lock at speed
    bool steeringAssist = true;       // keeps the front tyres at their peak; counter-steers into a slide

    // Set-up.
    ChassisSettings chassis;
    SteeringSettings steering;
    DrivetrainSettings drivetrain;
    TyreSettings tyres;
    BrakeSettings brakes;
    AidSettings aids;
    VehicleViewConfig viewConfig;
    // Front left, front right, rear left, rear right: each wheel's set-up, and the wheel at run
    // time holding it.
    std::array<WheelSettings, 4> wheelSettings;
    std::array<Wheel, 4> wheels{Wheel(wheelSettings[0]), Wheel(wheelSettings[1]), Wheel(wheelSettings[2]),
                                Wheel(wheelSettings[3])};

    // What the engine and gearbox are doing, for sound and gauges.
    DrivetrainState drive;
    float engineRpm() const { return drive.engineRpm; }
    int currentGear() const { return drive.gearbox.gear; }

    // The driven wheels' mean spin in rad/s and their mean forward slip in m/s; 0 without any.
    struct DrivenWheels {
        int count = 0;
        float spin = 0, slip = 0;
    };
    DrivenWheels drivenWheels() const;

    // Signed forward speed, m/s (negative rolling backwards).
    float speed() const;
    Rigidbody* rigidbody() const { return body_; }
    // Road-wheel angle the steering may use now, after the steering limit.
    float steerLimitNow() const;
    // Stops the body, the wheels and the engine where they are (for a reset).
    void Halt();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PrePhysicsStep(float dt) override;
    void PostPhysicsStep(float dt) override;

private:
    float SteeringAngle(float forwardSpeed) const;
    WheelDrive Drive(float throttle, float forwardSpeed, float dt);
    void Tyres(const std::array<SuspensionContact, 4>& contacts, float totalLoad, const WheelDrive& drive,
               float dt);
    void LockDrivenAxles();
    void PlaceVisuals();

    Rigidbody* body_ = nullptr;
};

}  // namespace vd
