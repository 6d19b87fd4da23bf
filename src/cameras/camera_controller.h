#pragma once
// The level's camera rig: a chase view the player orbits by dragging (0), a front view looking
// back at the car (1), the driver's-eye view (2) and the parking view from high over the car's
// tail (3). The follow views lean into slides, pull in at speed and are kept out of walls by a
// sphere cast. The camera sits on a child of the rig.
#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class Camera;
class GameObject;
class MobileDrag;
class Rigidbody;
class Transform;
class VehicleController;

class CameraController : public Component {
public:
    // Set in the scene.
    Handle<GameObject> attachTarget;           // the driver's viewpoint, for view 2
    Handle<VehicleController> playerCar;
    Handle<GameObject> playerCarTransform;
    std::uint32_t collisionMask = ~(1u << 2);  // everything but the ignore-raycast layer
    // Per view: chase, front, interior.
    std::array<float, 3> fieldOfViews{60, 60, 70};
    std::array<float, 3> farClipPlanes{500, 500, 500};

    // Found at start.
    Handle<Camera> m_camera, cam;
    Handle<GameObject> pivot;
    Handle<MobileDrag> m_drag;
    Handle<Rigidbody> playerRigid;

    float orbitX = 0, orbitY = 0;
    float minOrbitY = -20, maxOrbitY = 80;
    float orbitXSpeed = 7.5f, orbitYSpeed = 5;

    Quat wantedRotation = QuatIdentity();
    Quat currentRotation = QuatIdentity();
    float TPSDistance = 6, TPSHeight = 2;
    float TPSRotationDamping = 5;
    float TPSPitchAngle = 7, TPSYawAngle = 0;
    bool TPSFreeRotation = false;
    float TPSTiltAngle = 0, TPSTiltMaximum = 15, TPSTiltMultiplier = 2;
    Vec3 upVector{0, 0.2f, 0};
    // A wall query that leaves the camera nearer the car's centre than minWallDistance (metres)
    // would put it on the car's own body: it rises over the car instead, all of liftHeight
    // metres once the wall is liftSpan nearer still, and looks over the roof at a point
    // liftLookBeyond metres past the car's centre, so the car and the way on both show.
    float minWallDistance = 2.7f;
    float liftSpan = 0.8f;
    float liftHeight = 3.0f;
    float liftLookBeyond = 2.5f;
    // The parking view: parkHeight metres up and parkDistance behind, looking down at a point
    // parkLookAhead past the car's centre, so the car and the bay it backs or noses into show
    // together with the lines round them. It turns with the car's heading only, never its lean.
    float parkHeight = 10.0f;
    float parkDistance = 4.5f;
    float parkLookAhead = 2.5f;
    float parkFieldOfView = 58;
    static constexpr int kParkingView = 3;
    // Round a loop or along a steep bank the follow views frame the car in its own damped up
    // rather than the world's: none of it while the car leans less than rollFrameStart degrees,
    // all of it past rollFrameFull. There the rig also turns rollFrameDamping times quicker, so
    // it keeps behind a car that pitches through the loop instead of lagging into the track,
    // and sits rollFrameHeight times as high, clear of the loop's curve behind the car. Only a
    // car driven faster than rollFrameSpeed m/s (all of it rollFrameSpeedSpan faster) gets it:
    // one that has rolled over keeps the level view.
    float rollFrameStart = 25, rollFrameFull = 60;
    float rollFrameSpeed = 8, rollFrameSpeedSpan = 4;
    float rollFrameDamping = 5;
    float rollFrameHeight = 1.5f;
    Vec3 smoothUp{0, 1, 0};
    float rollFrame = 0;  // 0 level, 1 the car's own up

    // Back to a clean view after a switch: no lean, camera centred, orbit cleared, unparented.
    void Reset();

    void Start() override;
    void LateUpdate() override;

private:
    int View() const;
    void Interior();
    void Follow(int view, Transform& car);
    void Overhead(Transform& car);
    // Moves the rig in from `origin` along `dir` to `distance`; over the car when that is short.
    void KeepOutOfWalls(const Vec3& carPos, const Vec3& origin, const Vec3& dir, float distance, float reach, float radius,
                        const Vec3& up, float roll, const Rigidbody* body);
    // Damps the car's up and works out how far to frame the view in it; returns the up to use.
    Vec3 FollowUp(const Transform& car, float speed, bool snap, float dt);
    double startTime_ = 0;
};

}  // namespace vd
