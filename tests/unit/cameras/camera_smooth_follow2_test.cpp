/*
 * Checks where the follow camera settles and how its heading turns, mostly by running the mode
 * alone on a bare rig. FollowDriver moves the target in Update and calls the mode in LateUpdate,
 * so the mode sees the car's new position in the same frame. Build places car and rig and then
 * resets the mode; a view configuration taken before Build stays in force. The last test puts the
 * mode into VehicleCameraRig instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../core/core_fixture.h"
#include "cameras/camera_smooth_follow2.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {

// Moves the target at a set velocity each frame and runs the mode after it, as the rig would.
class FollowDriver : public Component {
public:
    // Neither pointer is owned or checked; both must be set before the first frame runs.
    CameraSmoothFollow2* mode = nullptr;
    Transform* target = nullptr;
    Vec3 velocity{0.0f};
    void Update() override { target->SetPosition(target->position() + velocity * Time::deltaTime()); }
    void LateUpdate() override { mode->Update(transform(), target, Vec3(0.0f)); }
};

class SmoothFollowTest : public CoreTest {
protected:
    void Build(float yaw) {
        target = world.CreateObject("car");
        target->transform().SetPose({5, 0, 5}, EulerDegrees({0, yaw, 0}));
        rig = world.CreateObject("rig");
        rig->transform().SetPosition({0, 1, 0});
        driver = rig->AddComponent<FollowDriver>();
        driver->mode = &mode;
        driver->target = &target->transform();
        // Comes after both poses are set, so the mode starts from where the car and rig really
        // are.
        mode.Reset(rig->transform(), &target->transform(), Vec3(0.0f));
    }
    float RigYaw() { return rig->transform().eulerAngles().y; }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    CameraSmoothFollow2 mode;
    GameObject* target = nullptr;
    GameObject* rig = nullptr;
    FollowDriver* driver = nullptr;
};

TEST_F(SmoothFollowTest, AtRestAfterAResetItSettlesTenBehindTheCarsFacing) {
    Build(30);
    Seconds(10);
    Vec3 expected = target->transform().position() - target->transform().forward() * 10.0f + Vec3(0, 5, 0);
    EXPECT_LT(glm::length(rig->transform().position() - expected), 0.05f);
    // The camera aims at a point 2.5 above the car, from 5 above it; a dot of 0.9999 allows less
    // than one degree of error.
    Vec3 look = glm::normalize(target->transform().position() + Vec3(0, 2.5f, 0) - rig->transform().position());
    EXPECT_GT(glm::dot(rig->transform().forward(), look), 0.9999f);
}

TEST_F(SmoothFollowTest, DrivingBackwardsSwingsTheHeadingRoundAtTheRotationDamping) {
    Build(0);
    driver->velocity = {0, 0, -5};
    Seconds(0.3);
    // Moving along -z is a heading of 180. The target heading gets there within 0.3 s (18 frames),
    // while the rig itself is still more than 60 degrees short.
    EXPECT_NEAR(std::fabs(DeltaAngle(mode.targetHeading, 180)), 0, 0.5f);
    EXPECT_GT(std::fabs(DeltaAngle(RigYaw(), 180)), 60);  // damped, not snapped
    Seconds(5);
    EXPECT_LT(std::fabs(DeltaAngle(RigYaw(), 180)), 1);
}

TEST_F(SmoothFollowTest, PausedItKeepsHeadingAndSmoothedVelocity) {
    Build(0);
    driver->velocity = {5, 0, 0};
    Seconds(1);
    float heading = mode.targetHeading, yaw = RigYaw();
    Vec3 smoothed = mode.smoothVelocity;
    Time::SetTimeScale(0);
    // With delta time at zero the driver moves nothing, so this jump is the one change in
    // position. A velocity taken as distance over time would divide by zero here.
    target->transform().SetPosition(target->transform().position() + Vec3(0, 0, 30));
    Seconds(1);
    EXPECT_FLOAT_EQ(mode.targetHeading, heading);
    EXPECT_EQ(mode.smoothVelocity, smoothed);
    EXPECT_NEAR(std::fabs(DeltaAngle(RigYaw(), yaw)), 0, 1e-3f);
    Time::SetTimeScale(1);
}

TEST_F(SmoothFollowTest, WithoutFollowVelocityTheHeadingIsTheCarsFacing) {
    Build(40);
    mode.followVelocity = false;
    // Travel along +x would be a heading of 90 if velocity were followed; the car faces 40.
    driver->velocity = {5, 0, 0};
    Seconds(6);
    EXPECT_LT(std::fabs(DeltaAngle(RigYaw(), 40)), 1);
}

TEST_F(SmoothFollowTest, TheSecondLookAtPointReplacesTheCar) {
    GameObject* point = world.CreateObject("point");
    point->transform().SetPosition({40, 0, 40});
    VehicleViewConfig config;
    config.viewDistance = 7;
    config.viewHeight = 3;
    config.viewDamping = 4;
    config.lookAtPoint2 = point->handle();
    mode.TakeViewConfiguration(config);
    EXPECT_EQ(mode.distance, 7);
    EXPECT_EQ(mode.height, 3);
    EXPECT_EQ(mode.rotationDamping, 4);
    Build(0);
    // The point sits far from the car: a reset taking the car would make the first frame
    // read a 50 m jump as travel and turn the camera towards it.
    Seconds(10);
    // The point is not rotated, so behind it is -z: 7 back and 3 up, as the configuration says.
    Vec3 expected = point->transform().position() + Vec3(0, 3, -7);
    EXPECT_LT(glm::length(rig->transform().position() - expected), 0.05f);
}

TEST_F(SmoothFollowTest, WithoutASecondLookAtPointItFollowsTheCar) {
    mode.TakeViewConfiguration(VehicleViewConfig{});
    EXPECT_FALSE(mode.target2);
    Build(0);
    Seconds(10);
    Vec3 expected = target->transform().position() + Vec3(0, mode.height, -mode.distance);
    EXPECT_LT(glm::length(rig->transform().position() - expected), 0.05f);
}

TEST_F(SmoothFollowTest, ThePackageRigTakesItAsItsGameModeWithTheCarsViewConfiguration) {
    GameObject* carObject = world.CreateObject("car");
    auto* car = carObject->AddComponent<VehicleController>();
    GameObject* point = world.CreateObject("lookAt2", carObject);
    car->viewConfig.lookAtPoint2 = point->handle();
    auto* packageRig = world.CreateObject("rig")->AddComponent<VehicleCameraRig>();
    packageRig->SetTarget(car);
    // The mode object is added after the target, and no frame runs before the checks, so the car's
    // configuration has to reach it within these calls.
    packageRig->SetModeObject(CameraMode::GameMode, std::make_unique<CameraSmoothFollow2>());
    packageRig->SetMode(CameraMode::GameMode);
    auto* ours = dynamic_cast<CameraSmoothFollow2*>(packageRig->modeObject(CameraMode::GameMode));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(packageRig->mode, CameraMode::GameMode);
    EXPECT_EQ(ours->target2.get(), point);
    EXPECT_EQ(ours->distance, car->viewConfig.viewDistance);
}

}  // namespace
