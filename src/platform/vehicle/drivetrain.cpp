#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {
constexpr float kRadPerSecToRpm = 60.0f / 6.2831853f;
// A slipping clutch closes once the shaft has come this close to the engine's speed.
constexpr float kCloseSlipRpm = 50.0f;

// An engine without inertia would spin up in no time at all.
float Inertia(const EngineSettings& e) { return std::max(e.inertia, 1e-3f); }
}  // namespace

float EngineSettings::Torque(float rpm) const {
    if (torqueCurve.empty()) return 0;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2& a = torqueCurve[i - 1];
        const Vec2& b = torqueCurve[i];
        if (rpm <= b.x) return Lerp(a.y, b.y, (rpm - a.x) / std::max(1.0f, b.x - a.x));
    }
    return torqueCurve.back().y;
}

float ClutchSettings::Capacity(float engineRpm) const {
    float taken = Clamp01((engineRpm - biteRpm) / std::max(1.0f, launchRpm - biteRpm));
    return maxTorque * taken * taken;
}

float OverallRatio(const TransmissionSettings& t, int gear) {
    if (gear < 0) return t.reverseRatio * t.finalDrive;
    if (t.gearRatios.empty()) return 0;
    auto i = static_cast<std::size_t>(std::clamp(gear, 1, static_cast<int>(t.gearRatios.size())) - 1);
    return t.gearRatios[i] * t.finalDrive;
}

void UpdateGearbox(const TransmissionSettings& t, GearboxState& box, float throttle, float engineRpm,
                   float wheelSpin, float dt) {
    const int gears = static_cast<int>(t.gearRatios.size());
    if (gears == 0) return;
    if (box.shifting) {
        box.shiftTimer -= dt;
        if (box.shiftTimer <= 0) box.shifting = false;
    }
    box.timeInGear += dt;
    box.gear = std::min(box.gear, gears);

    int next = box.gear;
    if (box.manual) {
        next = std::clamp(box.selected, -1, gears);
    } else if (box.gear == 0) {
        next = 1;  // back from manual: the automatic has no neutral
    } else if (throttle < -0.01f) {
        next = -1;
    } else if (box.gear < 0) {
        if (throttle > 0.01f) next = 1;
    } else if (!box.shifting && box.timeInGear >= t.minTimeInGear) {
        if (engineRpm > t.shiftUpRpm && box.gear < gears && wheelSpin < t.spinHoldSlip) {
            next = box.gear + 1;
        } else {
            // As many gears down as it takes to bring the engine back over the shift-down speed,
            // so a car braked to a stop pulls away in 1st.
            float wheelRpm = engineRpm / OverallRatio(t, box.gear);
            while (next > 1 && wheelRpm * OverallRatio(t, next) < t.shiftDownRpm) --next;
        }
    }
    if (next == box.gear) return;
    // Between drive and reverse, or into and out of neutral, there is nothing to synchronise:
    // the change is immediate.
    bool sameDirection = (next < 0) == (box.gear < 0) && next != 0 && box.gear != 0;
    box.gear = next;
    box.timeInGear = 0;
    if (sameDirection) {
        box.shifting = true;
        box.shiftTimer = t.shiftTime;
    }
}

WheelDrive StepDrivetrain(const DrivetrainSettings& s, DrivetrainState& state, float throttle, float fade,
                          bool braking, float wheelOmega, float wheelSpin, int drivenWheels, float dt) {
    const EngineSettings& e = s.engine;
    const TransmissionSettings& t = s.transmission;
    state.engineRpm = std::max(state.engineRpm, e.idleRpm);
    if (drivenWheels <= 0 || t.gearRatios.empty()) {
        state.engineLoad = 0;
        return {};
    }
    auto shaftRpm = [&](int gear) { return wheelOmega * (gear < 0 ? -1.0f : 1.0f) * OverallRatio(t, gear) * kRadPerSecToRpm; };

    const int gearBefore = state.gearbox.gear;
    UpdateGearbox(t, state.gearbox, throttle, std::max(0.0f, shaftRpm(gearBefore)), wheelSpin, dt);
    const int gear = state.gearbox.gear;
    if ((gear < 0) != (gearBefore < 0)) state.clutchLocked = false;
    const float ratio = OverallRatio(t, gear);
    const float direction = gear < 0 ? -1.0f : 1.0f;
    const float shaft = shaftRpm(gear);
    const float n = static_cast<float>(drivenWheels);

    if (state.gearbox.shifting) {
        // The drive is cut while the box brings the engine to the new gear's speed.
        state.clutchLocked = false;
        state.engineLoad = 0;
        state.engineTorque = 0;
        float k = state.gearbox.shiftTimer > dt ? dt / state.gearbox.shiftTimer : 1.0f;
        state.engineRpm = Lerp(state.engineRpm, std::max(shaft, e.idleRpm), k);
        return {};
    }

    const float pedal = std::min(std::fabs(throttle), 1.0f);
    const bool fuelCut = state.engineRpm >= e.redlineRpm;
    const float demand = fuelCut ? 0.0f : pedal * Clamp01(fade);
    state.engineLoad = demand;
    const float engineTorque = demand * e.Torque(state.engineRpm) - (fuelCut ? 1.0f : 1.0f - pedal) * e.frictionTorque;
    state.engineTorque = engineTorque;

    if (gear == 0) {
        // Neutral: nothing reaches the wheels and the engine revs on its own inertia.
        state.clutchLocked = false;
        float omega = state.engineRpm / kRadPerSecToRpm + engineTorque / Inertia(e) * dt;
        state.engineRpm = std::clamp(omega * kRadPerSecToRpm, e.idleRpm, e.redlineRpm);
        return {};
    }
    const bool open = braking && pedal == 0;
    if (open) state.clutchLocked = false;
    if (state.clutchLocked) {
        // A closed clutch opens below the bite point (the engine would stall) or when the
        // engine gives more than it holds at this speed (pulling away hard at low revs).
        float holds = s.clutch.staticShare * s.clutch.Capacity(shaft);
        if (shaft < s.clutch.biteRpm || std::fabs(engineTorque) > holds) state.clutchLocked = false;
    }
    if (state.clutchLocked) return {direction * engineTorque * ratio * t.efficiency / n, Inertia(e) * ratio * ratio / n};

    // Slipping: the torque that would bring the engine to the shaft's speed in this step, if
    // the clutch can hold it (then it closes), else all it can hold. It also closes once the
    // shaft has caught the engine up: closed, it holds more than it passes slipping.
    const float slip = (state.engineRpm - shaft) / kRadPerSecToRpm;  // rad/s
    const float toClose = engineTorque + slip * Inertia(e) / dt;
    const float capacity = s.clutch.Capacity(state.engineRpm);
    const float clutchTorque = open ? 0.0f : std::clamp(toClose, -capacity, capacity);
    const bool caughtUp = std::fabs(state.engineRpm - shaft) < kCloseSlipRpm;
    if (!open && (std::fabs(toClose) <= capacity || caughtUp) && shaft >= s.clutch.biteRpm) {
        state.clutchLocked = true;
        state.engineRpm = shaft;
    } else {
        float omega = state.engineRpm / kRadPerSecToRpm + (engineTorque - clutchTorque) / Inertia(e) * dt;
        state.engineRpm = std::clamp(omega * kRadPerSecToRpm, e.idleRpm, e.redlineRpm);
    }
    return {direction * clutchTorque * ratio * t.efficiency / n, 0.0f,
            direction * state.engineRpm / kRadPerSecToRpm / std::max(ratio, 1e-3f)};
}

void FollowWheels(const DrivetrainSettings& s, DrivetrainState& state, float wheelOmega, float dt) {
    if (!state.clutchLocked || dt <= 0) return;
    const EngineSettings& e = s.engine;
    float ratio = OverallRatio(s.transmission, state.gearbox.gear);
    float direction = state.gearbox.gear < 0 ? -1.0f : 1.0f;
    float before = state.engineRpm / kRadPerSecToRpm;
    float after = std::max(wheelOmega * direction * ratio, e.idleRpm / kRadPerSecToRpm);
    // The torque through the clutch that turning the engine this way took.
    float through = state.engineTorque - Inertia(e) * (after - before) / dt;
    float holds = s.clutch.staticShare * s.clutch.Capacity(state.engineRpm);
    if (std::fabs(through) > holds) {
        state.clutchLocked = false;
        float passed = std::clamp(through, -s.clutch.Capacity(state.engineRpm), s.clutch.Capacity(state.engineRpm));
        after = before + (state.engineTorque - passed) / Inertia(e) * dt;
    }
    state.engineRpm = std::clamp(after * kRadPerSecToRpm, e.idleRpm, e.redlineRpm);
}

}  // namespace vd
