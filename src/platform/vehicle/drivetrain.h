#pragma once
// Engine, automatic clutch and automatic gearbox between the throttle and the driven wheels.
//
// Engine speed comes from the driven wheels through the gear: with the clutch closed the
// engine turns with them and its inertia rides on them; with the clutch slipping (pulling away,
// or re-engaging after a shift) the engine runs on its own inertia and the clutch passes what
// it can hold. The gearbox shifts on that engine speed, with hysteresis, a minimum time in
// each gear, and no shift at all while the driven wheels spin, so wheelspin never makes it hunt.
#include <limits>

#include "platform/vehicle/vehicle_settings.h"

namespace vd {

struct GearboxState {
    int gear = 1;             // -1 reverse, 0 neutral (manual only), 1.. forward
    // Manual mode: the gear is the one the lever selects and the box never shifts by itself.
    bool manual = false;
    int selected = 0;         // -1 reverse, 0 neutral, 1.. forward
    bool shifting = false;    // the drive is cut while a gear change runs
    float shiftTimer = 0;     // s left of the running change
    float timeInGear = 0;     // s since the last change
};

// Picks the gear for this step: in manual mode the selected one; automatically, throttle < 0 selects reverse, > 0 from reverse selects 1st;
// engineRpm is the engine speed the driven wheels give in the current gear; wheelSpin is the
// driven wheels' slip as a share of the ground speed.
void UpdateGearbox(const TransmissionSettings& t, GearboxState& box, float throttle, float engineRpm,
                   float wheelSpin, float dt);

// The drive one driven wheel gets for the coming step.
struct WheelDrive {
    float torque = 0;        // N m, positive drives forwards
    float extraInertia = 0;  // kg m^2 of engine the wheel turns with the clutch closed
    // rad/s of wheel spin that matches the engine through a slipping clutch: the clutch drives
    // the wheel towards it, never past it. Infinite with the clutch closed.
    float spinLimit = std::numeric_limits<float>::infinity();
};

struct DrivetrainState {
    float engineRpm = 0;     // rpm
    float engineLoad = 0;    // share of the available torque asked for, 0..1
    float engineTorque = 0;  // N m the engine gives in this step (negative: engine braking)
    bool clutchLocked = false;
    GearboxState gearbox;
};

struct DrivetrainSettings {
    EngineSettings engine;
    ClutchSettings clutch;
    TransmissionSettings transmission;
};

// Before the tyres: gear, clutch and engine for this step. throttle is -1..1 (its sign picks the
// direction), fade the share of it the speed limits leave; braking opens the clutch (off the
// throttle), so the engine never fights the brakes; wheelOmega is the driven wheels'
// mean spin in rad/s, wheelSpin their slip as a share of the ground speed.
WheelDrive StepDrivetrain(const DrivetrainSettings& s, DrivetrainState& state, float throttle, float fade,
                          bool braking, float wheelOmega, float wheelSpin, int drivenWheels, float dt);
// After the tyres: a closed clutch turns the engine with the wheels, unless that would take
// more torque than it holds (the wheels snatching grip back), when it slips.
void FollowWheels(const DrivetrainSettings& s, DrivetrainState& state, float wheelOmega, float dt);
// The gear's overall ratio, engine turns per wheel turn (0 without gears).
float OverallRatio(const TransmissionSettings& t, int gear);

}  // namespace vd
