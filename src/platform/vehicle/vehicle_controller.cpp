#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace vd {
namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kRadPerSecToRpm = 60.0f / 6.2831853f;
// Tyre spin is stiff against a 50 Hz step; this many sub-steps keep it stable at any load.
constexpr int kTyreSubSteps = 25;
// Below this ground speed slip is measured against this speed instead, so a tyre at rest
// has a finite, gentle response.
constexpr float kSlipSpeedFloor = 4.0f;
// Tyre forces act this far from the ground towards the centre of mass: less body roll and
// pitch than at the contact patch, as anti-roll bars and suspension geometry would give.
constexpr float kForceHeightShare = 0.5f;

// Share of the peak force at a normalised combined slip (1 = at the peak).
float GripCurve(float sigma, float slidingShare) {
    // A cubic rise to the peak, flat at the top (and cheaper than a sine in the sub-steps).
    if (sigma <= 1.0f) return sigma * (1.5f - 0.5f * sigma * sigma);
    return 1.0f - (1.0f - slidingShare) * std::min(1.0f, (sigma - 1.0f) * 0.5f);
}

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

VehicleController::VehicleController() {
    torqueCurve = {{1000, 170}, {2000, 210}, {3500, 245}, {4500, 245}, {5500, 226}, {6500, 196}, {7000, 150}};
    const float halfTrack = 0.78f, axle = 1.3f;
    wheels[0].position = Vec3(-halfTrack, 0, axle);
    wheels[1].position = Vec3(halfTrack, 0, axle);
    wheels[2].position = Vec3(-halfTrack, 0, -axle);
    wheels[3].position = Vec3(halfTrack, 0, -axle);
    wheels[0].steered = wheels[1].steered = true;
    wheels[2].rear = wheels[3].rear = true;
}

void VehicleController::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) body_ = gameObject().AddComponent<Rigidbody>();
    body_->SetMass(mass);
    body_->SetCenterOfMass(centerOfMass);
}

void VehicleController::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddStepListener(this);
}

void VehicleController::OnDisable() {
    if (PhysicsWorld* w = stepWorld()) w->RemoveStepListener(this);
    // The reset gate's wait ends with the object; a gate left shut would never open again.
    resetLimiter = true;
}

float VehicleController::speed() const {
    if (!body_) return 0;
    return glm::dot(body_->velocity(), body_->rotation() * Vec3(0, 0, 1));
}

float VehicleController::steerLimitNow() const {
    if (!steeringLimit) return maxSteerAngle;
    return maxSteerAngle * Lerp(1.0f, 0.25f, Clamp01((std::fabs(speed()) - 8.0f) / 32.0f));
}

float VehicleController::EngineTorque(float rpm) const {
    if (torqueCurve.empty()) return 0;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2& a = torqueCurve[i - 1];
        const Vec2& b = torqueCurve[i];
        if (rpm <= b.x) return Lerp(a.y, b.y, (rpm - a.x) / std::max(1.0f, b.x - a.x));
    }
    return torqueCurve.back().y;
}

void VehicleController::UpdateGearbox(float dt) {
    float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    if (throttle < -0.01f) currentGear = -1;
    else if (currentGear < 0 && throttle > 0.01f) currentGear = 1;
    int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) return;
    currentGear = std::min(currentGear, gears);

    if (shifting) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0) shifting = false;
    }
    if (currentGear < 0 || shifting) return;
    float omega = 0;
    int driven = 0;
    for (const Wheel& w : wheels) {
        if (!w.driven) continue;
        omega += w.angularVelocity;
        ++driven;
    }
    float rpm = driven ? omega / static_cast<float>(driven) * kRadPerSecToRpm *
                             gearRatios[static_cast<std::size_t>(currentGear - 1)] * finalDrive
                       : 0;
    int next = currentGear;
    if (rpm > shiftUpRpm && currentGear < gears) next = currentGear + 1;
    else if (rpm < shiftDownRpm && currentGear > 1) next = currentGear - 1;
    if (next != currentGear) {
        currentGear = next;
        shifting = true;
        shiftTimer_ = shiftTime;
    }
}

void VehicleController::PrePhysicsStep(float dt) {
    PhysicsWorld* physics = stepWorld();
    if (!physics || !body_ || !body_->bullet() || !body_->isActiveAndEnabled() || body_->isKinematic()) return;
    if (body_->mass() != mass) body_->SetMass(mass);

    const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    const float brake = Clamp01(brakeInput);
    const float handbrake = Clamp01(handbrakeInput);
    const Quat rot = body_->rotation();
    const Vec3 pos = body_->position();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 fwd = rot * Vec3(0, 0, 1);
    const Vec3 right = rot * Vec3(1, 0, 0);
    const Vec3 velocity = body_->velocity();
    const float v = glm::dot(velocity, fwd);

    for (Wheel& w : wheels) w.driven = driveType == DriveType::AllWheels || w.rear;

    // Steering: the driver's angle within today's lock. Once the rear axle slides past its
    // peak slip angle the assist turns the front wheels towards the way the front axle is
    // travelling (counter-steer): the front then stops adding to the spin and the rear tyres
    // pull the car straight.
    float limit = steerLimitNow();
    float steerDeg = std::clamp(std::clamp(steerInput, -1e3f, 1e3f) * maxSteerAngle, -limit, limit);
    if (steeringAssist && v > 5.0f) {
        auto travelAngle = [&](const Vec3& localPoint) {
            Vec3 pv = body_->GetPointVelocity(pos + rot * localPoint);
            return std::atan2(glm::dot(pv, right), glm::dot(pv, fwd)) * kRadToDeg;
        };
        float front = travelAngle(0.5f * (wheels[0].position + wheels[1].position));
        float rear = travelAngle(0.5f * (wheels[2].position + wheels[3].position));
        float slide = Clamp01((std::fabs(rear) - peakSlipAngle) / peakSlipAngle);
        steerDeg = std::clamp(Lerp(steerDeg, front, slide), -maxSteerAngle, maxSteerAngle);
    }

    // Engine through the gearbox to the driven wheels.
    UpdateGearbox(dt);
    int drivenCount = 0;
    float drivenOmega = 0;
    for (const Wheel& w : wheels) {
        if (w.driven) {
            ++drivenCount;
            drivenOmega += w.angularVelocity;
        }
    }
    float ratio = currentGear < 0 ? reverseRatio
                                  : (gearRatios.empty() ? 0 : gearRatios[static_cast<std::size_t>(std::max(currentGear, 1) - 1)]);
    float wheelRpm = drivenCount ? std::fabs(drivenOmega / static_cast<float>(drivenCount)) * kRadPerSecToRpm : 0;
    float shaftRpm = wheelRpm * ratio * finalDrive;
    bool pullingAway = currentGear == 1 || currentGear == -1;
    float floorRpm = pullingAway ? Lerp(idleRpm, launchRpm, std::fabs(throttle)) : idleRpm;
    engineRpm = std::min(std::max(shaftRpm, floorRpm), maxRpm);
    float fade = currentGear < 0
                     ? Clamp01((maxReverseSpeed + v) / (0.005f * maxReverseSpeed + 0.1f))
                     : Clamp01((maxForwardSpeed - v) / (0.005f * maxForwardSpeed + 0.1f));
    float demand = std::fabs(throttle) * fade * (shifting || shaftRpm >= maxRpm ? 0.0f : 1.0f);
    engineLoad = demand;
    float driveTorque = EngineTorque(engineRpm) * demand * ratio * finalDrive * drivetrainEfficiency *
                        (currentGear < 0 ? -1.0f : 1.0f);
    float wheelDrive = drivenCount ? driveTorque / static_cast<float>(drivenCount) : 0;

    // Suspension first: the loads it finds share the car's mass among the wheels below.
    struct Contact {
        RaycastHit hit;
        Vec3 groundVelocity{0.0f};
    };
    std::array<Contact, 4> contacts;
    float totalLoad = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        Vec3 mount = pos + rot * w.position;
        float reach = std::max(0.0f, w.suspensionDistance) + w.radius;
        RaycastHit& hit = contacts[i].hit;
        w.grounded = physics->Raycast(mount, -up, reach, hit, layers::kDefaultRaycastLayers, true, body_);
        if (!w.grounded) {
            w.springLength = std::max(0.0f, w.suspensionDistance);
            w.compression = 0;
            w.load = 0;
            w.combinedSlip = w.forwardSlip = w.sidewaysSlip = 0;
            w.steerAngle = w.steered ? steerDeg : 0;
            continue;
        }
        float springLength = hit.distance - w.radius;
        float travel = std::max(0.0f, w.suspensionDistance);
        float squeeze = travel - springLength;
        if (hit.rigidbody) contacts[i].groundVelocity = hit.rigidbody->GetPointVelocity(hit.point);
        Vec3 pointVelocity = body_->GetPointVelocity(hit.point) - contacts[i].groundVelocity;
        float closing = -glm::dot(pointVelocity, up);
        float force = w.spring * squeeze + w.damper * closing;
        if (springLength < 0) force += w.spring * 5.0f * -springLength;  // bump stop
        force = std::max(0.0f, force);
        w.springLength = std::max(0.0f, springLength);
        w.compression = travel > 0 ? Clamp01(squeeze / travel) : 1.0f;
        w.load = force;
        w.contactPoint = hit.point;
        w.groundKind = hit.collider ? hit.collider->groundKind : GroundKind::Asphalt;
        totalLoad += force;
        // Along the ground's normal: on level ground the springs never push the car sideways.
        body_->AddForceAtPosition(hit.normal * force, hit.point);
    }

    const Vec3 com = body_->worldCenterOfMass();
    const float tanPeakAngle = std::tan(peakSlipAngle / kRadToDeg);
    const float h = dt / static_cast<float>(kTyreSubSteps);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        w.steerAngle = w.steered ? steerDeg : 0;
        if (!w.grounded) {
            // In the air the wheel spins down under its brakes and drive alone.
            float spinDown = (brake + (w.rear ? handbrake : 0)) * 50.0f * dt;
            w.angularVelocity = std::fabs(w.angularVelocity) <= spinDown ? 0 : w.angularVelocity - Sign(w.angularVelocity) * spinDown;
            continue;
        }
        const RaycastHit& hit = contacts[i].hit;
        Vec3 n = hit.normal;
        float sa = std::sin(w.steerAngle / kRadToDeg), ca = std::cos(w.steerAngle / kRadToDeg);
        Vec3 wf = rot * Vec3(sa, 0, ca);
        wf = wf - n * glm::dot(wf, n);
        float len = glm::length(wf);
        if (len < 1e-4f) continue;
        wf /= len;
        Vec3 side = glm::cross(n, wf);
        Vec3 vRel = body_->GetPointVelocity(hit.point) - contacts[i].groundVelocity;
        float vLong = glm::dot(vRel, wf);
        float vLat = glm::dot(vRel, side);

        float grip = tyreGrip * (w.rear ? rearGrip : 1.0f) * (hit.collider ? hit.collider->friction : 1.0f);
        float fMax = grip * w.load;
        float share = totalLoad > 0 ? mass * w.load / totalLoad : mass * 0.25f;
        float r = std::max(0.05f, w.radius);
        bool offRoad = w.groundKind == GroundKind::OffRoad;

        float tDrive = w.driven ? wheelDrive : 0;
        if (tractionControl && w.driven) tDrive = std::clamp(tDrive, -0.85f * fMax * r, 0.85f * fMax * r);
        float tBrake = brake * brakeForce * (w.rear ? 1.0f - frontBrakeShare : frontBrakeShare) * 0.5f * r;
        if (brakeAssist) tBrake = std::min(tBrake, 0.9f * fMax * r);
        if (w.rear) tBrake += handbrake * handbrakeTorque;
        tBrake += (rollingResistance + (offRoad ? offRoadRollingResistance : 0)) * w.load * r;

        float slipBase = std::max(std::fabs(vLong), kSlipSpeedFloor);
        float sigmaY = vLat / slipBase / tanPeakAngle;
        float omega = w.angularVelocity;
        float fxSum = 0, fySum = 0;
        for (int k = 0; k < kTyreSubSteps; ++k) {
            float sigmaX = (omega * r - vLong) / slipBase / peakSlipRatio;
            float sigma = std::sqrt(sigmaX * sigmaX + sigmaY * sigmaY);
            float fx = 0, fy = 0;
            if (sigma > 1e-6f) {
                float f = fMax * GripCurve(sigma, slidingGrip);
                fx = f * sigmaX / sigma;
                fy = -f * sigmaY / sigma;
            }
            omega += (tDrive - fx * r) / wheelInertia * h;
            float hold = tBrake / wheelInertia * h;
            omega = std::fabs(omega) <= hold ? 0 : omega - Sign(omega) * hold;
            fxSum += fx;
            fySum += fy;
        }
        float fx = fxSum / kTyreSubSteps, fy = fySum / kTyreSubSteps;
        // Friction stops the car but never pushes it back the other way within a step: this is
        // what holds a parked car still.
        if (fx * vLong < 0) fx = Sign(fx) * std::min(std::fabs(fx), share * std::fabs(vLong) / dt);
        if (fy * vLat < 0) fy = Sign(fy) * std::min(std::fabs(fy), share * std::fabs(vLat) / dt);

        w.angularVelocity = omega;
        w.forwardSlip = omega * r - vLong;
        w.sidewaysSlip = vLat;
        w.combinedSlip = std::sqrt(w.forwardSlip * w.forwardSlip + vLat * vLat);

        Vec3 at = hit.point + up * (glm::dot(com - hit.point, up) * kForceHeightShare);
        body_->AddForceAtPosition(wf * fx + side * fy, at);
    }

    body_->AddForce(-velocity * (dragCoefficient * glm::length(velocity)));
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
        float side = w.position.x >= 0 ? 1.0f : -1.0f;
        Vec3 local = w.position - Vec3(0, w.springLength, 0);
        Quat turn = AngleAxisDegrees(w.steerAngle, Vec3(0, 1, 0)) * AngleAxisDegrees(-side * w.camber, Vec3(0, 0, 1)) *
                    AngleAxisDegrees(w.spinAngle, Vec3(1, 0, 0));
        visual->transform().SetPose(car.TransformPoint(local), car.rotation() * turn);
    }
}

void VehicleController::ResetVehicle() {
    if (!body_) return;
    float heading = transform().localEulerAngles().y;
    body_->MoveRotation(EulerDegrees(Vec3(0, heading, 0)));
    body_->MovePosition(body_->position() + Vec3(0, 1.6f, 0));
    body_->SetVelocity(Vec3(0.0f));
    body_->SetAngularVelocity(Vec3(0.0f));
    for (Wheel& w : wheels) w.angularVelocity = 0;
}

namespace {
Routine ReleaseResetLimiter(VehicleController* car) {
    co_await WaitForSeconds(1.0f);
    car->resetLimiter = true;
}
}  // namespace

void VehicleController::ResetCar() {
    if (!resetLimiter) return;
    ResetVehicle();
    resetLimiter = false;
    StartRoutine(ReleaseResetLimiter(this));
}

}  // namespace vd
