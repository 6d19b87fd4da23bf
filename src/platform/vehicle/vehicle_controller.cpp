#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/tyre.h"

namespace vd {
namespace {
constexpr float kRadToDeg = 57.29578f;
// Tyre forces act this far from the ground towards the centre of mass: less body roll and
// pitch than at the contact patch, as anti-roll bars and suspension geometry would give.
constexpr float kForceHeightShare = 0.5f;
// Slip is measured against at least this ground speed (as the tyre does), so a wheel starting
// from rest does not read as spinning.
constexpr float kSlipSpeedFloor = 4.0f;
// In the air a wheel spins down this fast under full brake (rad/s per second).
constexpr float kAirSpinDown = 50.0f;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
// An input that is not a number counts as released.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

VehicleController::VehicleController() {
    const float halfTrack = 0.78f, axle = 1.3f;
    wheelSettings[0].position = Vec3(-halfTrack, 0, axle);
    wheelSettings[1].position = Vec3(halfTrack, 0, axle);
    wheelSettings[2].position = Vec3(-halfTrack, 0, -axle);
    wheelSettings[3].position = Vec3(halfTrack, 0, -axle);
    wheelSettings[0].steered = wheelSettings[1].steered = true;
    wheelSettings[2].rear = wheelSettings[3].rear = true;
}

void VehicleController::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) body_ = gameObject().AddComponent<Rigidbody>();
    body_->SetMass(chassis.mass);
    body_->SetCenterOfMass(chassis.centerOfMass);
}

void VehicleController::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddStepListener(this);
}

void VehicleController::OnDisable() {
    if (PhysicsWorld* w = stepWorld()) w->RemoveStepListener(this);
}

float VehicleController::speed() const {
    if (!body_) return 0;
    return glm::dot(body_->velocity(), body_->rotation() * Vec3(0, 0, 1));
}

float VehicleController::steerLimitNow() const {
    if (!steeringLimit) return steering.maxAngle;
    float span = std::max(0.1f, aids.steeringLimitTo - aids.steeringLimitFrom);
    return steering.maxAngle * Lerp(1.0f, aids.steeringLimitShare, Clamp01((std::fabs(speed()) - aids.steeringLimitFrom) / span));
}

void VehicleController::Halt() {
    if (body_) {
        body_->SetVelocity(Vec3(0.0f));
        body_->SetAngularVelocity(Vec3(0.0f));
    }
    for (Wheel& w : wheels) w.angularVelocity = 0;
    drive.engineRpm = drivetrain.engine.idleRpm;
    drive.clutchLocked = false;
}

float VehicleController::SteeringAngle(float v) const {
    // The driver's angle within today's lock. Once the rear axle slides past its peak slip angle
    // the assist turns the front wheels towards the way the front axle is travelling
    // (counter-steer): the front then stops adding to the spin and the rear tyres pull the car
    // straight.
    float limit = steerLimitNow();
    float angle = std::clamp(std::clamp(Finite(steerInput), -1e3f, 1e3f) * steering.maxAngle, -limit, limit);
    if (!steeringAssist || v <= aids.steeringAssistFrom) return angle;
    const Quat rot = body_->rotation();
    const Vec3 pos = body_->position(), fwd = rot * Vec3(0, 0, 1), right = rot * Vec3(1, 0, 0);
    auto travelAngle = [&](const Vec3& localPoint) {
        Vec3 pv = body_->GetPointVelocity(pos + rot * localPoint);
        return std::atan2(glm::dot(pv, right), glm::dot(pv, fwd)) * kRadToDeg;
    };
    float front = travelAngle(0.5f * (wheelSettings[0].position + wheelSettings[1].position));
    float rear = travelAngle(0.5f * (wheelSettings[2].position + wheelSettings[3].position));
    float slide = Clamp01((std::fabs(rear) - tyres.peakSlipAngle) / tyres.peakSlipAngle);
    return std::clamp(Lerp(angle, front, slide), -steering.maxAngle, steering.maxAngle);
}

VehicleController::DrivenWheels VehicleController::drivenWheels() const {
    DrivenWheels d;
    for (const Wheel& w : wheels) {
        if (!w.driven) continue;
        ++d.count;
        d.spin += w.angularVelocity;
        d.slip += w.forwardSlip;
    }
    if (d.count > 0) {
        d.spin /= static_cast<float>(d.count);
        d.slip /= static_cast<float>(d.count);
    }
    return d;
}

WheelDrive VehicleController::Drive(float throttle, float v, float dt) {
    const DrivenWheels d = drivenWheels();
    const float omega = d.spin, slip = d.slip;
    const int count = d.count;
    // The speed limits fade the drive out over their last half percent.
    float fade = throttle < 0 ? Clamp01((maxReverseSpeed + v) / (0.005f * maxReverseSpeed + 0.1f))
                              : Clamp01((maxForwardSpeed - v) / (0.005f * maxForwardSpeed + 0.1f));
    float spin = std::fabs(slip) / std::max(std::fabs(v), kSlipSpeedFloor);
    bool braking = Finite(brakeInput) > 0 || Finite(handbrakeInput) > 0;
    return StepDrivetrain(drivetrain, drive, throttle, fade, braking, omega, spin, count, dt);
}

void VehicleController::Tyres(const std::array<SuspensionContact, 4>& contacts, float totalLoad,
                              const WheelDrive& wheelDrive, float dt) {
    const float brake = Clamp01(Finite(brakeInput));
    const float handbrake = Clamp01(Finite(handbrakeInput));
    const Quat rot = body_->rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 com = body_->worldCenterOfMass();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        if (!w.grounded) {
            // In the air the wheel spins down under its brakes alone.
            float spinDown = (brake + (w.settings().rear ? handbrake : 0)) * kAirSpinDown * dt;
            w.angularVelocity = std::fabs(w.angularVelocity) <= spinDown ? 0 : w.angularVelocity - Sign(w.angularVelocity) * spinDown;
            continue;
        }
        const RaycastHit& hit = contacts[i].hit;
        const Vec3 n = hit.normal;
        float sa = std::sin(w.steerAngle / kRadToDeg), ca = std::cos(w.steerAngle / kRadToDeg);
        Vec3 wf = rot * Vec3(sa, 0, ca);
        wf = wf - n * glm::dot(wf, n);
        float len = glm::length(wf);
        if (len < 1e-4f) continue;
        wf /= len;
        const Vec3 side = glm::cross(n, wf);
        const Vec3 vRel = body_->GetPointVelocity(hit.point) - contacts[i].groundVelocity;
        const WheelSettings& ws = w.settings();
        const float r = std::max(0.05f, ws.radius);

        TyreContact c;
        c.forwardSpeed = glm::dot(vRel, wf);
        c.sideSpeed = glm::dot(vRel, side);
        c.peakForce = TyrePeakForce(tyres, ws, hit.collider ? hit.collider->friction : 1.0f, w.load);
        c.inertia = tyres.wheelInertia + (w.driven ? wheelDrive.extraInertia : 0);
        c.driveTorque = w.driven ? wheelDrive.torque : 0;
        c.driveSpinLimit = wheelDrive.spinLimit;
        if (tractionControl && w.driven) {
            float most = aids.tractionShare * c.peakForce * r;
            c.driveTorque = std::clamp(c.driveTorque, -most, most);
        }
        float brakeTorque = brake * brakes.brakeForce * (ws.rear ? 1.0f - brakes.frontShare : brakes.frontShare) * 0.5f * r;
        if (brakeAssist) brakeTorque = std::min(brakeTorque, aids.brakeShare * c.peakForce * r);
        if (ws.rear) brakeTorque += handbrake * brakes.handbrakeTorque;
        bool offRoad = w.groundKind == GroundKind::OffRoad;
        brakeTorque += (rollingResistance + (offRoad ? tyres.offRoadRollingResistance : 0)) * w.load * r;
        c.brakeTorque = brakeTorque;

        TyreForce f = StepTyre(tyres, ws, w, c, dt);
        // Friction stops the car but never pushes it back the other way within a step: this is
        // what holds a parked car still. A wheel spinning the way its force pushes is driving,
        // not holding, and may well push the car back the other way.
        float share = totalLoad > 0 ? chassis.mass * w.load / totalLoad : chassis.mass * 0.25f;
        if (f.forward * c.forwardSpeed < 0 && f.forward * w.angularVelocity <= 0) f.forward = Sign(f.forward) * std::min(std::fabs(f.forward), share * std::fabs(c.forwardSpeed) / dt);
        if (f.side * c.sideSpeed < 0) f.side = Sign(f.side) * std::min(std::fabs(f.side), share * std::fabs(c.sideSpeed) / dt);

        Vec3 at = hit.point + up * (glm::dot(com - hit.point, up) * kForceHeightShare);
        body_->AddForceAtPosition(wf * f.forward + side * f.side, at);
    }
    if (chassis.differential == Differential::Locked) LockDrivenAxles();
}

void VehicleController::LockDrivenAxles() {
    // Both wheels of a driven axle turn as one; their spin's momentum is shared between them.
    for (std::size_t left : {std::size_t{0}, std::size_t{2}}) {
        Wheel& a = wheels[left];
        Wheel& b = wheels[left + 1];
        if (!a.driven || !b.driven) continue;
        float mean = 0.5f * (a.angularVelocity + b.angularVelocity);
        a.angularVelocity = b.angularVelocity = mean;
    }
}

void VehicleController::PrePhysicsStep(float dt) {
    PhysicsWorld* physics = stepWorld();
    if (!physics || !body_ || !body_->bullet() || !body_->isActiveAndEnabled() || body_->isKinematic()) return;
    if (body_->mass() != chassis.mass) body_->SetMass(chassis.mass);

    const float v = speed();
    for (Wheel& w : wheels) w.driven = chassis.driveType == DriveType::AllWheels || w.settings().rear;

    const float steerDeg = SteeringAngle(v);
    for (Wheel& w : wheels) w.steerAngle = w.settings().steered ? steerDeg : 0;

    const WheelDrive wheelDrive = Drive(std::clamp(Finite(throttleInput), -1.0f, 1.0f), v, dt);

    // Suspension first: the loads it finds share the car's mass among the wheels below.
    std::array<SuspensionContact, 4> contacts;
    float totalLoad = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        if (!UpdateSuspension(*physics, *body_, w.settings(), w, contacts[i])) continue;
        totalLoad += w.load;
        // Along the ground's normal: on level ground the springs never push the car sideways.
        body_->AddForceAtPosition(contacts[i].hit.normal * w.load, contacts[i].hit.point);
    }

    Tyres(contacts, totalLoad, wheelDrive, dt);

    if (const DrivenWheels d = drivenWheels(); d.count > 0) FollowWheels(drivetrain, drive, d.spin, dt);

    const Vec3 velocity = body_->velocity();
    body_->AddForce(-velocity * (chassis.dragCoefficient * glm::length(velocity)));
}

void VehicleController::PostPhysicsStep(float dt) {
    for (Wheel& w : wheels) w.spinAngle = std::fmod(w.spinAngle + w.angularVelocity * dt * kRadToDeg, 360.0f);
    PlaceVisuals();
}

void VehicleController::PlaceVisuals() {
    if (!body_) return;
    Transform& car = transform();
    for (Wheel& w : wheels) {
        GameObject* visual = w.visual.get();
        if (!visual) continue;
        const WheelSettings& ws = w.settings();
        float side = ws.position.x >= 0 ? 1.0f : -1.0f;
        Vec3 local = ws.position - Vec3(0, w.springLength, 0);
        Quat turn = AngleAxisDegrees(w.steerAngle, Vec3(0, 1, 0)) * AngleAxisDegrees(-side * ws.camber, Vec3(0, 0, 1)) *
                    AngleAxisDegrees(w.spinAngle, Vec3(1, 0, 0));
        visual->transform().SetPose(car.TransformPoint(local), car.rotation() * turn);
    }
}

}  // namespace vd
