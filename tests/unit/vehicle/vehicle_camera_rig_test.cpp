/*
 * Checks how the camera rig changes between its modes and where the built-in ones put the camera.
 * A recording mode placed in the empty game slot counts the calls it gets, which shows when the
 * rig configures, resets and updates a mode. Key taps step real frames, so the counts depend on
 * how many frames a tap takes.
 */
#include "platform/vehicle/vehicle_camera_rig.h"

#include "vehicle_fixture.h"

using namespace vd;

namespace {
struct ModeLog {
    Handle<GameObject> configured;
    float distance = 0;
    int resets = 0, updates = 0;
};

class RecordingMode : public VehicleCameraMode {
public:
    explicit RecordingMode(ModeLog& log) : log_(log) {}
    void TakeViewConfiguration(const VehicleViewConfig& c) override {
        log_.configured = c.lookAtPoint2;
        log_.distance = c.viewDistance;
    }
    void Reset(Transform&, Transform*, const Vec3&) override { ++log_.resets; }
    void Update(Transform&, Transform*, const Vec3&) override { ++log_.updates; }

private:
    // The rig owns this mode and outlives the log, which is local to the test. The mode must
    // therefore not touch the log when it is destroyed.
    ModeLog& log_;
};

class CameraRigTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        carObject->SetTag("Player");
        rig = world.CreateObject("rig")->AddComponent<VehicleCameraRig>();
        // The rig is given no target by the fixture; after this frame it is expected to have found
        // the car, which was tagged before.
        Frames(1);
    }
    // Takes two frames, one with the key down and one with it up. The edges are cleared by hand
    // after each, so that one tap changes the mode once.
    void TapKey(Key k) {
        Input::SetKey(k, true);
        Frames(1);
        Input::ClearEdges();
        Input::SetKey(k, false);
        Frames(1);
        Input::ClearEdges();
    }
    VehicleCameraRig* rig = nullptr;
};
}  // namespace

TEST_F(CameraRigTest, TheModeKeyStepsThroughTheFilledSlotsInOrder) {
    EXPECT_EQ(rig->target.get(), car);
    EXPECT_EQ(rig->mode, CameraMode::SmoothFollow);
    EXPECT_EQ(rig->modeObject(CameraMode::GameMode), nullptr);
    TapKey(Key::C);
    EXPECT_EQ(rig->mode, CameraMode::AttachTo);
    TapKey(Key::C);
    EXPECT_EQ(rig->mode, CameraMode::SmoothFollow);  // the empty game slot is skipped

    ModeLog log;
    GameObject* point = world.CreateObject("lookAt2", carObject);
    car->viewConfig.lookAtPoint2 = point->handle();
    car->viewConfig.viewDistance = 9;
    // The view configuration is handed over as soon as the slot is filled, so it has to be set on
    // the car before this. The reset waits until the mode becomes active.
    rig->SetModeObject(CameraMode::GameMode, std::make_unique<RecordingMode>(log));
    EXPECT_EQ(log.configured.get(), point);
    EXPECT_FLOAT_EQ(log.distance, 9.0f);
    EXPECT_EQ(log.resets, 0);
    TapKey(Key::C);
    EXPECT_EQ(rig->mode, CameraMode::GameMode);
    EXPECT_EQ(log.resets, 1);
    // The mode changes in the first of the tap's two frames and is updated in both.
    EXPECT_EQ(log.updates, 2);  // once a frame while active
    TapKey(Key::C);
    EXPECT_EQ(rig->mode, CameraMode::AttachTo);
    // The frame that leaves the mode no longer updates it, so the count stays.
    EXPECT_EQ(log.updates, 2);
}

TEST_F(CameraRigTest, SmoothFollowSettlesBehindAndAboveTheCarLookingAtIt) {
    carObject->transform().SetRotation(EulerDegrees(Vec3(0, 90, 0)));  // facing +x
    Seconds(4);
    const VehicleViewConfig& view = car->viewConfig;
    Vec3 focus = car->rigidbody()->worldCenterOfMass();
    Vec3 cam = rig->transform().position();
    // The car faces +x, so behind it means a smaller x, with z unchanged.
    EXPECT_NEAR(cam.x, focus.x - view.viewDistance, 0.05f);
    EXPECT_NEAR(cam.z, focus.z, 0.05f);
    EXPECT_NEAR(cam.y, focus.y + view.viewHeight, 0.05f);
    Vec3 look = glm::normalize(focus - cam);
    // A dot product above 0.999 allows about 2.5 degrees between the view direction and the line
    // to the car.
    EXPECT_GT(glm::dot(rig->transform().forward(), look), 0.999f);

    TapKey(Key::C);  // attach: exactly on the car
    EXPECT_NEAR(glm::length(rig->transform().position() - carObject->transform().position()), 0.0f, 1e-4f);
}
