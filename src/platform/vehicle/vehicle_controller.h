#pragma once
// The car: a rigid body on four raycast wheels.
//
// Each wheel casts a ray down from its mount; a spring and damper hold the body up. The tyre
// works from the wheel's own spin: longitudinal slip (spin speed against ground speed) and
// slip angle are normalised by their peaks and combined, and one grip curve of the combined
// slip gives a force that points along the combined slip, capped by grip x load (a friction
// circle). A locked wheel therefore slides along its direction of travel and has no side grip
// left, which is what makes a handbrake turn. Wheel spin is integrated in small sub-steps
// inside each physics step, since a tyre is far stiffer than the 50 Hz step.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace vd {

class Rigidbody;

enum class DriveType { RearWheels, AllWheels };

struct Wheel {
    // Set up (car-local; position is the wheel centre with the suspension fully compressed).
    Vec3 position{0.0f};
    float radius = 0.33f;
    float suspensionDistance = 0.2f;  // travel below the mount, metres; may change at run time
    float spring = 35000.0f;          // N/m
    float damper = 3500.0f;           // N s/m
    float camber = 0.0f;              // degrees, drawn only; positive leans the top outwards
    bool steered = false;
    bool rear = false;                // rear wheels take the handbrake (and the drive when rear-driven)
    Handle<GameObject> visual;        // follows spin, steering and travel; carries no collider

    // Read each step.
    bool driven = false;
    bool grounded = false;
    float angularVelocity = 0;        // rad/s, positive rolling forwards
    float combinedSlip = 0;           // m/s of slip at the contact patch
    float forwardSlip = 0;            // m/s, spin speed minus ground speed
    float sidewaysSlip = 0;           // m/s across the wheel
    float compression = 0;            // 0 fully extended .. 1 fully compressed
    float steerAngle = 0;             // degrees, positive to the right
    float load = 0;                   // N on the ground
    GroundKind groundKind = GroundKind::Asphalt;
    Vec3 contactPoint{0.0f};

    float spinAngle = 0;              // degrees, for the visual
    float springLength = 0;
};

// What the car offers a camera rig.
struct VehicleViewConfig {
    float viewDistance = 6.5f;
    float viewHeight = 2.2f;
    float viewDamping = 3.0f;
    Handle<GameObject> lookAtPoint;   // default: the car itself
    Handle<GameObject> lookAtPoint2;  // an alternative point a follow mode may track
};

// Tuning the game's engine-sound model reads; defaults are a road car's.
struct EngineSoundSettings {
    float idleSpeed = 600, idlePitch = 0.25f, idleVolume = 0.4f;
    float maxSpeed = 6000, maxPitch = 1.5f, maxVolume = 0.6f;
    float throttleSpeedBoost = 500, throttleVolumeBoost = 0.4f;
    float wheelsToEngineRatio = 16;
    int gears = 5;
    float shiftDownSpeed = 2500, shiftUpSpeed = 5000;
    float shiftUpDampingRate = 5, shiftDownDampingRate = 6;
    float volumeRiseRate = 48, volumeFallRate = 16;
    float wheelsSpeedChangeLimit = 400;
    float skidRatioChangeRate = 40;
    float skidMinSlip = 2, skidMaxSlip = 8;  // combined slip (m/s) where skidding starts / is full
};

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
    float maxForwardSpeed = 55.0f;  // m/s; no drive beyond it
    float maxReverseSpeed = 12.0f;  // m/s
    float rollingResistance = 0.02f;  // share of each wheel's load
    bool tractionControl = true;    // holds driven wheels under the spin limit
    bool brakeAssist = true;        // holds braked wheels under the lock limit
    bool steeringLimit = true;      // less lock at speed
    bool steeringAssist = true;     // keeps the front tyres at their peak; counter-steers into a slide

    // Car set-up.
    float mass = 1300.0f;
    Vec3 centerOfMass{0.0f, 0.2f, 0.12f};  // local; a little ahead of the middle, so it understeers
    DriveType driveType = DriveType::RearWheels;
    float maxSteerAngle = 35.0f;   // degrees of road-wheel angle at full input
    float tyreGrip = 1.0f;         // peak grip; the ground's friction multiplies it
    float rearGrip = 1.1f;         // rear tyres' share of it: a road car's set-up, understeering at the limit
    float slidingGrip = 0.75f;     // share of the peak left when fully sliding
    float peakSlipRatio = 0.1f;
    float peakSlipAngle = 8.0f;    // degrees
    float brakeForce = 16000.0f;   // N at the tyres, whole car, full pedal
    float frontBrakeShare = 0.6f;
    float handbrakeTorque = 3000.0f;  // N m per rear wheel
    float dragCoefficient = 0.40f;    // drag force = this x speed squared
    float wheelInertia = 1.2f;        // kg m^2
    float offRoadRollingResistance = 0.04f;  // added on off-road ground

    // Engine and automatic gearbox.
    std::vector<Vec2> torqueCurve;  // (rpm, N m), rising rpm
    std::vector<float> gearRatios{3.4f, 2.1f, 1.45f, 1.1f, 0.87f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.7f;
    float drivetrainEfficiency = 0.9f;
    float idleRpm = 800, maxRpm = 7000, shiftUpRpm = 6300, shiftDownRpm = 2500;
    float launchRpm = 3500;       // the clutch slips up to this from a standstill
    float shiftTime = 0.2f;       // seconds without drive while changing gear

    VehicleViewConfig viewConfig;
    EngineSoundSettings engineSound;

    // Engine state for sound and gauges.
    float engineRpm = 0;
    float engineLoad = 0;        // share of the available torque in use, 0..1
    int currentGear = 1;         // -1 reverse, 1.. forward
    bool shifting = false;       // true while a gear change cuts the drive

    std::array<Wheel, 4> wheels;  // front left, front right, rear left, rear right

    // Signed forward speed, m/s (negative rolling backwards).
    float speed() const;
    Rigidbody* rigidbody() const { return body_; }
    // Road-wheel angle the steering may use now, after the steering limit.
    float steerLimitNow() const;

    // Reset added for the game: upright where it stands, heading kept, lifted 1.6 m, stopped.
    void ResetVehicle();
    // The gated reset of the on-screen control: once a second of game time at most.
    void ResetCar();
    bool resetLimiter = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PrePhysicsStep(float dt) override;
    void PostPhysicsStep(float dt) override;

private:
    float EngineTorque(float rpm) const;
    void UpdateGearbox(float dt);
    void PlaceVisuals();

    Rigidbody* body_ = nullptr;
    float shiftTimer_ = 0;
};

}  // namespace vd
