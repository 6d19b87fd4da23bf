#pragma once
// How a car is built, apart from what it is doing: every field here is set up once (or by the
// garage between drives) and carries its unit. The runtime state lives in WheelState (a Wheel
// holds its settings by reference beside it) and DrivetrainState; the parts that update them
// are suspension.h, drivetrain.h and tyre.h.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace vd {

class GameObject;

enum class DriveType { RearWheels, AllWheels };

// How the driven wheels on one axle share the drive. An open differential gives both the same
// torque and lets them turn at their own speeds, as a road car's does (the inner wheel slower
// in a corner). A locked one turns them as one: the wheel with grip takes the drive when the
// other spins, and a power slide holds its line, as drift cars are built.
enum class Differential { Open, Locked };

struct ChassisSettings {
    float mass = 1300.0f;                  // kg
    Vec3 centerOfMass{0.0f, 0.2f, 0.12f};  // m, car-local; a little ahead of the middle, so it understeers
    float dragCoefficient = 0.40f;         // N per (m/s)^2: drag force = this x speed squared
    DriveType driveType = DriveType::RearWheels;
    Differential differential = Differential::Open;
};

struct SteeringSettings {
    float maxAngle = 35.0f;  // degrees of road-wheel angle at full input
};

struct EngineSettings {
    // (rpm, N m) at full throttle, rising rpm; flat beyond both ends.
    std::vector<Vec2> torqueCurve{{1000, 182}, {2000, 225}, {3500, 262}, {4500, 262},
                                  {5500, 242}, {6500, 210}, {7000, 160}};
    float idleRpm = 800;          // rpm the idle control holds with the clutch open
    float redlineRpm = 7000;      // rpm; the fuel is cut above it
    float inertia = 0.08f;        // kg m^2, crank and flywheel
    float frictionTorque = 20;    // N m the engine drags with the throttle shut (engine braking)

    float Torque(float rpm) const;  // N m at full throttle
};

// The automatic clutch between engine and gearbox. It takes up the drive as the engine revs
// (nothing at the bite point, all of maxTorque at launchRpm), so a full-throttle start slips
// it with the engine near launchRpm and the car pulls away on the engine's strongest torque.
struct ClutchSettings {
    float biteRpm = 900;      // engine rpm where it starts to take up the drive
    float launchRpm = 3300;   // engine rpm where it holds maxTorque
    float maxTorque = 300;    // N m
    float staticShare = 1.25f;  // a closed clutch holds this many times what a slipping one passes

    float Capacity(float engineRpm) const;  // N m it can pass at that engine speed
};

struct TransmissionSettings {
    std::vector<float> gearRatios{3.4f, 2.1f, 1.45f, 1.1f, 0.87f};  // 1st, 2nd, ...
    float reverseRatio = 3.2f;
    float finalDrive = 3.7f;
    float efficiency = 0.9f;       // share of the torque that reaches the wheels
    // Automatic shifting on engine speed. An upshift at shiftUpRpm lands well above
    // shiftDownRpm in the next gear, so no shift is undone by the one after it.
    float shiftUpRpm = 6300;       // rpm
    float shiftDownRpm = 2500;     // rpm
    float shiftTime = 0.2f;        // s without drive while changing gear
    float minTimeInGear = 1.0f;    // s before the box shifts again
    // Driven wheels slipping by more than this share of the ground speed are spinning, not
    // turning with the road: the box holds its gear rather than shift on their speed.
    float spinHoldSlip = 0.25f;
};

struct TyreSettings {
    float grip = 1.0f;            // peak friction coefficient on ground of friction 1
    float rearGrip = 1.1f;        // rear tyres' share of it: a road car's set-up, understeering at the limit
    float slidingGrip = 0.75f;    // share of the peak left when fully sliding
    float peakSlipRatio = 0.1f;   // longitudinal slip (share of ground speed) at the peak
    float peakSlipAngle = 8.0f;   // degrees at the peak
    float wheelInertia = 1.2f;    // kg m^2, wheel and tyre
    float offRoadRollingResistance = 0.04f;  // share of the load, added on off-road ground
};

struct BrakeSettings {
    float brakeForce = 16000.0f;    // N at the tyres, whole car, full pedal
    float frontShare = 0.6f;        // share of it on the front axle
    float handbrakeTorque = 3000.0f;  // N m per rear wheel
};

// Tuning of the driving aids; the game switches them on and off on the car itself.
struct AidSettings {
    float tractionShare = 0.85f;     // traction control holds drive torque under this share of the tyre's grip
    float brakeShare = 0.9f;         // brake assist holds brake torque under this share of it
    float steeringLimitFrom = 8.0f;  // m/s where the steering limit starts to take lock away
    float steeringLimitTo = 40.0f;   // m/s where it leaves its least lock
    float steeringLimitShare = 0.25f;  // share of the full lock left from steeringLimitTo on
    float steeringAssistFrom = 2.0f;   // m/s above which the assist counter-steers a slide
};

// One wheel's set-up (car-local; position is the wheel centre with the suspension fully
// compressed) and its suspension.
struct WheelSettings {
    Vec3 position{0.0f};              // m
    float radius = 0.33f;             // m
    float suspensionDistance = 0.2f;  // m of travel below the mount; the garage changes it
    float spring = 35000.0f;          // N/m
    float damper = 3500.0f;           // N s/m
    float camber = 0.0f;              // degrees, drawn only; positive leans the top outwards
    bool steered = false;
    bool rear = false;                // rear wheels take the handbrake (and the drive when rear-driven)
};

// What one wheel is doing, written every physics step.
struct WheelState {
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
    Vec3 contactPoint{0.0f};          // m, world
    float spinAngle = 0;              // degrees, for the visual
    float springLength = 0;           // m
};

// A wheel at run time: what it is doing, the set-up it was built to (held by reference: the car
// owns the settings, and the garage changes them there), and the drawn wheel it moves.
class Wheel : public WheelState {
public:
    explicit Wheel(const WheelSettings& settings) : settings_(&settings) {}
    const WheelSettings& settings() const { return *settings_; }
    Handle<GameObject> visual;  // follows spin, steering and travel; carries no collider

private:
    const WheelSettings* settings_;
};

// What the car offers a camera rig.
struct VehicleViewConfig {
    float viewDistance = 6.5f;        // m behind the car
    float viewHeight = 2.2f;          // m above it
    float viewDamping = 3.0f;         // per second
    Handle<GameObject> lookAtPoint;   // default: the car itself
    Handle<GameObject> lookAtPoint2;  // an alternative point a follow mode may track
};

}  // namespace vd
