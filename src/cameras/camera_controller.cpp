#include "cameras/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "cameras/mobile_drag.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {
float LerpClamped(float a, float b, float t) { return Lerp(a, b, Clamp01(t)); }
Vec3 LerpClamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
// Component-wise, the short way round, normalised.
Quat LerpClamped(const Quat& a, Quat b, float t) {
    // A quaternion and its negative are the same rotation; with a negative dot product the blend
    // would go the long way round, so b is flipped first.
    if (glm::dot(a, b) < 0) b = -b;
    float k = Clamp01(t);
    return glm::normalize(Quat(a.w + (b.w - a.w) * k, a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k));
}
}  // namespace

void CameraController::Start() {
    startTime_ = Time::time();
    // The first direct child that yields a camera wins, and the camera's own object becomes the
    // pivot that Follow shifts sideways.
    for (Transform* child : transform().children()) {
        if (Camera* c = child->gameObject().GetComponentInChildren<Camera>(true)) {
            m_camera = cam = c->HandleAs<Camera>();
            pivot = c->gameObject().handle();
            break;
        }
    }
    // Handles set beforehand are kept; the searches fill in empty ones. If the car has no
    // Rigidbody, Follow takes its velocity as zero.
    if (!m_drag) {
        if (auto* drag = FindObjectOfType<MobileDrag>()) m_drag = drag->HandleAs<MobileDrag>();
    }
    if (!playerCarTransform) {
        if (VehicleController* car = playerCar.get()) playerCarTransform = car->gameObject().handle();
    }
    if (GameObject* car = playerCarTransform.get()) {
        if (auto* body = car->GetComponent<Rigidbody>()) playerRigid = body->HandleAs<Rigidbody>();
    }
}

int CameraController::View() const {
    MobileDrag* drag = m_drag.get();
    return drag ? drag->nextCamIndex : 0;
}

void CameraController::Reset() {
    TPSTiltAngle = 0;
    if (GameObject* p = pivot.get()) p->transform().SetLocalPose(Vec3(0.0f), QuatIdentity());
    orbitX = orbitY = 0;
    transform().SetParent(nullptr);
}

void CameraController::LateUpdate() {
    int view = View();
    if (Camera* c = cam.get()) {
        // The parking view sees as far as the chase view.
        auto slot = static_cast<std::size_t>(view == kParkingView ? 0 : std::clamp(view, 0, 2));
        c->fieldOfView = view == kParkingView ? parkFieldOfView : fieldOfViews[slot];
        c->farClipPlane = farClipPlanes[slot];
    }
    GameObject* car = playerCarTransform.get();
    if (view == 2) Interior();
    else if (car && view == kParkingView) Overhead(car->transform());
    else if (car) Follow(view, car->transform());
}

void CameraController::Interior() {
    if (GameObject* seat = attachTarget.get()) transform().SetPose(seat->transform().position(), seat->transform().rotation());
}

Vec3 CameraController::FollowUp(const Transform& car, float speed, bool snap, float dt) {
    const Vec3 up(0, 1, 0);
    const float rate = TPSRotationDamping * (1 + rollFrameDamping * rollFrame);
    const Vec3 toward = snap ? car.up() : smoothUp + (car.up() - smoothUp) * Clamp01(rate * dt);
    // A car flipped end over end in one frame leaves nothing to damp towards: hold the last up.
    if (glm::length(toward) > 1e-3f) smoothUp = glm::normalize(toward);
    const float lean = std::acos(std::clamp(smoothUp.y, -1.0f, 1.0f)) * 57.29578f;
    const float t = Clamp01((lean - rollFrameStart) / (rollFrameFull - rollFrameStart));
    // A car on its side or roof at a standstill has rolled over, not driven up a loop.
    const float driven = Clamp01((speed - rollFrameSpeed) / rollFrameSpeedSpan);
    rollFrame = t * t * (3 - 2 * t) * driven;
    if (rollFrame <= 0) return up;
    return glm::normalize(up + (smoothUp - up) * rollFrame);
}

void CameraController::Follow(int view, Transform& car) {
    const float dt = Time::deltaTime();
    Rigidbody* body = playerRigid.get();
    const Vec3 velocity = body ? body->velocity() : Vec3(0.0f);
    const float speed = glm::length(velocity);
    const Vec3 carPos = car.position();
    const Quat carRot = car.rotation();
    const Vec3 up(0, 1, 0);
    // The level's first second snaps, so it opens with the camera already behind the car
    // whichever way the car faces.
    const bool snap = Time::time() - startTime_ <= 1.0;
    const Vec3 frameUp = FollowUp(car, speed, snap, dt);

    Quat turn = view == 0 ? AngleAxisDegrees(orbitY, Vec3(1, 0, 0)) : AngleAxisDegrees(180, up);
    wantedRotation = carRot * AngleAxisDegrees(orbitX, up) * turn;
    const float damping = TPSRotationDamping * (1 + rollFrameDamping * rollFrame);
    currentRotation = snap ? wantedRotation : LerpClamped(currentRotation, wantedRotation, damping * dt);

    float sideways = glm::dot(velocity, carRot * Vec3(1, 0, 0));
    TPSTiltAngle = LerpClamped(0, TPSTiltMaximum * std::clamp(-sideways, -1.0f, 1.0f), std::fabs(sideways) / 50) *
                   TPSTiltMultiplier;

    float closer = LerpClamped(1, 0.75f, speed * 1.2f / 100);
    const float back = TPSDistance * closer, level = TPSHeight * closer;
    const float height = level * Lerp(1, rollFrameHeight, rollFrame);
    Quat r = TPSFreeRotation ? transform().rotation() : currentRotation;
    Vec3 placed = carPos - (r * Vec3(0, 0, 1)) * back + frameUp * height;
    transform().SetPosition(placed);

    Transform* camera = pivot ? &pivot.get()->transform() : nullptr;
    if (camera) camera->SetLocalPosition(LerpClamped(camera->localPosition(), Vec3(TPSTiltAngle / 10, 0, 0), 3 * dt));

    const float lookDown = TPSPitchAngle * LerpClamped(1, 0.75f, speed * 3.6f / 100);
    const float roll = -std::clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum) + TPSYawAngle;
    transform().LookAt(carPos);
    float pitch = ToEulerDegrees(currentRotation).x + lookDown;
    transform().SetEulerAngles({pitch, transform().eulerAngles().y, roll});
    if (rollFrame > 0) {
        // Heading and pitch read as euler angles turn over once the car is on its roof; in the
        // car's own frame the view simply stays behind it, the picture turning with the car. It
        // looks down as much more as it sits higher, so the car keeps its place in the picture.
        const float higher = (std::atan2(height, back) - std::atan2(level, back)) * 57.29578f;
        const Quat framed = LookRotation(r * Vec3(0, 0, 1), frameUp) *
                            AngleAxisDegrees(lookDown + higher, Vec3(1, 0, 0)) * AngleAxisDegrees(roll, Vec3(0, 0, 1));
        transform().SetRotation(glm::slerp(transform().rotation(), framed, rollFrame));
    }

    if (camera) {
        camera->SetLocalPose(LerpClamped(camera->localPosition(), Vec3(0.0f), 10 * dt),
                             LerpClamped(camera->localRotation(), QuatIdentity(), 10 * dt));
    }

    // Keep the camera out of walls: slide it in along the line from the car until a sphere
    // the size of the near plane's corners would touch what is in the way.
    PhysicsWorld* physics = PhysicsWorld::Current();
    Camera* c = cam.get();
    if (playerCar && physics && c) {
        Vec3 origin = carPos + Quat(up, frameUp) * upVector;
        Vec3 back = placed - carPos;
        float length = glm::length(back);
        if (length > 1e-4f) {
            Vec3 dir = back / length;
            float nearClip = c->nearClipPlane;
            float radius = nearClip * std::tan(c->fieldOfView * 0.017453292f * 0.5f) + 0.1f;
            float reach = std::max(0.0f, length - nearClip);
            RaycastHit hit;
            float d = physics->SphereCast(origin, radius, dir, reach, hit, collisionMask, true, body) ? hit.distance : reach;
            KeepOutOfWalls(carPos, origin, dir, d, reach, radius, frameUp, roll, body);
        }
    }

    // Per frame, not per second: a drag movement is already a per-frame amount.
    orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
    if (MobileDrag* drag = m_drag.get()) {
        orbitX += drag->orbitX * orbitXSpeed * 0.02f;
        orbitY -= drag->orbitY * orbitYSpeed * 0.02f;
    }
}

void CameraController::KeepOutOfWalls(const Vec3& carPos, const Vec3& origin, const Vec3& dir, float distance, float reach,
                                      float radius, const Vec3& up, float roll, const Rigidbody* body) {
    const float lift = Clamp01((minWallDistance - distance) / liftSpan);
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (lift <= 0 || !physics) {
        transform().SetPosition(origin + dir * distance);
        return;
    }
    // Straight up first, under anything overhead, then back along the boom no further than the
    // wall let it go: the camera climbs smoothly as the wall comes nearer and never jumps out
    // past a low wall's top. "Up" is the view's own: over the top of a loop it is the car's.
    RaycastHit hit;
    float rise = liftHeight * lift;
    if (physics->SphereCast(origin, radius, up, rise, hit, collisionMask, true, body)) rise = hit.distance;
    const Vec3 raised = origin + up * rise;
    float back = physics->SphereCast(raised, radius, dir, reach, hit, collisionMask, true, body) ? hit.distance : reach;
    const Vec3 at = raised + dir * std::min(back, distance);
    const Quat followed = transform().rotation();
    Vec3 flat = dir - up * glm::dot(dir, up);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3(0.0f);
    transform().SetPosition(at);
    transform().LookAt(carPos - flat * (liftLookBeyond * lift), up);
    transform().SetRotation(transform().rotation() * AngleAxisDegrees(roll, Vec3(0, 0, 1)));
    transform().SetRotation(glm::slerp(followed, transform().rotation(), lift));
}

void CameraController::Overhead(Transform& car) {
    const Vec3 up(0, 1, 0);
    const Vec3 carPos = car.position();
    Vec3 ahead = car.forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    // Heading alone, damped as the chase view is, so a slide or a bump does not swing the view.
    const float yaw = std::atan2(ahead.x, ahead.z) * 57.29578f + orbitX;
    wantedRotation = AngleAxisDegrees(yaw, up);
    currentRotation = Time::time() - startTime_ <= 1.0
                          ? wantedRotation
                          : LerpClamped(currentRotation, wantedRotation, TPSRotationDamping * Time::deltaTime());
    const Vec3 facing = currentRotation * Vec3(0, 0, 1);
    Vec3 placed = carPos - facing * parkDistance + up * parkHeight;

    // Under a roof or beside a wall the view comes in along the line from the car.
    PhysicsWorld* physics = PhysicsWorld::Current();
    Camera* c = cam.get();
    if (playerCar && physics && c) {
        const Vec3 origin = carPos + upVector;
        const Vec3 boom = placed - origin;
        const float length = glm::length(boom);
        const float radius = c->nearClipPlane * std::tan(c->fieldOfView * 0.017453292f * 0.5f) + 0.1f;
        RaycastHit hit;
        if (physics->SphereCast(origin, radius, boom / length, length, hit, collisionMask, true, playerRigid.get())) {
            placed = origin + boom / length * hit.distance;
        }
    }
    transform().SetPosition(placed);
    transform().LookAt(carPos + facing * parkLookAhead);
    if (GameObject* p = pivot.get()) p->transform().SetLocalPose(Vec3(0.0f), QuatIdentity());

    if (MobileDrag* drag = m_drag.get()) orbitX += drag->orbitX * orbitXSpeed * 0.02f;
}

namespace {
// The view's camera and the car it follows, while both are in the scene.
template <class F>
Probes::Reader CameraOnCar(F read) {
    return [read]() -> std::optional<std::string> {
        CameraController* rig = FindObjectOfType<CameraController>();
        Camera* c = rig ? rig->cam.get() : nullptr;
        GameObject* car = rig ? rig->playerCarTransform.get() : nullptr;
        if (!c || !car) return std::nullopt;
        return ProbeText(read(c->transform(), car->transform()));
    };
}

// What scripts read of this file's classes by name.
const ProbeList kProbes{
    // Metres from the camera to the car's centre and above it in the car's own up, and degrees
    // between where the camera looks and the car.
    {"camera.carDistance",
     CameraOnCar([](const Transform& c, const Transform& car) { return glm::length(car.position() - c.position()); })},
    {"camera.carHeight",
     CameraOnCar([](const Transform& c, const Transform& car) { return glm::dot(c.position() - car.position(), car.up()); })},
    {"camera.carAngle", CameraOnCar([](const Transform& c, const Transform& car) {
         const Vec3 to = car.position() - c.position();
         if (glm::length(to) < 1e-4f) return 180.0f;
         return std::acos(std::clamp(glm::dot(glm::normalize(to), c.forward()), -1.0f, 1.0f)) * 57.29578f;
     })},
    {"CameraController.orbitX", FieldProbe(&CameraController::orbitX)},
    {"CameraController.orbitY", FieldProbe(&CameraController::orbitY)},
    {"CameraController.TPSTiltAngle", FieldProbe(&CameraController::TPSTiltAngle)},
};
}  // namespace

}  // namespace vd
