#include <gtest/gtest.h>

#include <cmath>

#include "../vehicle/vehicle_fixture.h"
#include "ads/ad_manager.h"
#include "cameras/camera_controller.h"
#include "cameras/mobile_drag.h"
#include "content/mesh_kit.h"
#include "content/props.h"
#include "platform/render/mesh.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

using namespace vd;

namespace {

class CameraControllerTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        ADManager::ResetShared();
        Log::ClearCaptured();
    }
    void TearDown() override {
        ADManager::ResetShared();
        VehicleTest::TearDown();
    }
    // The rig with its camera on a child; withCar false leaves playerCar unset (no wall query).
    void Build(bool withCar = true) {
        rigObject = world.CreateObject("CameraController");
        GameObject* camObject = world.CreateObject("Main Camera", rigObject);
        cam = camObject->AddComponent<Camera>();
        rig = rigObject->AddComponent<CameraController>();
        if (withCar) rig->playerCar = car->HandleAs<VehicleController>();
        // Set in both cases, so the rig follows the car even when the wall query is off.
        rig->playerCarTransform = carObject->handle();
        seat = world.CreateObject("interiorView", carObject);
        seat->transform().SetLocalPosition({-0.38f, 0.98f, -0.22f});
        rig->attachTarget = seat->handle();
        drag = world.CreateObject("MobileDrag")->AddComponent<MobileDrag>();
        Frames(1);
    }
    // Where the chase view places the rig: behind along the car's facing, above in the world.
    Vec3 Placed() {
        const Transform& t = carObject->transform();
        return t.position() - t.forward() * 6.0f + Vec3(0, 2, 0);
    }
    Vec3 RigInCar() { return carObject->transform().InverseTransformPoint(rigObject->transform().position()); }
    int LogCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : Log::Captured()) n += l == line;
        return n;
    }

    GameObject* rigObject = nullptr;
    GameObject* seat = nullptr;
    Camera* cam = nullptr;
    CameraController* rig = nullptr;
    MobileDrag* drag = nullptr;
};

TEST_F(CameraControllerTest, AtRestTheChaseCameraSitsSixBehindAndTwoAbovePitchedSevenMore) {
    Build(false);
    Seconds(2);
    EXPECT_LT(glm::length(rigObject->transform().position() - Placed()), 1e-3f);
    EXPECT_NEAR(glm::length(Vec2(RigInCar().x, RigInCar().z)), 6, 0.05f);
    float followPitch = ToEulerDegrees(rig->currentRotation).x;
    // The rig's pitch is that of currentRotation plus 7 degrees. DeltaAngle compares them across
    // the 360 wrap, where -1 and 359 are the same angle.
    EXPECT_NEAR(std::fabs(DeltaAngle(followPitch + 7, rigObject->transform().eulerAngles().x)), 0, 0.05f);
}

TEST_F(CameraControllerTest, ALevelStartedLateStillOpensWithTheCameraBehindTheCar) {
    body().MoveRotation(EulerDegrees({0, 120, 0}));
    Seconds(1);
    // Guards the premise: the clock must be past 2 s before the rig exists. Half a second after
    // Build the camera must already be in place.
    ASSERT_GT(Time::time(), 2.0);
    Build(false);
    Seconds(0.5);
    EXPECT_LT(glm::length(rigObject->transform().position() - Placed()), 1e-3f);
}

TEST_F(CameraControllerTest, InOpenSpaceTheWallQueryLiftsItAndPullsItInByTheNearPlane) {
    Build();
    Seconds(2);
    Vec3 carPos = carObject->transform().position();
    Vec3 back = Placed() - carPos;
    // The query starts 0.2 above the car and keeps the direction of the boom. With the car level
    // the boom is (0, 2, -6) in the car's axes, about 6.32 long, and the camera stops one
    // near-plane distance short of that.
    Vec3 expected = carPos + Vec3(0, 0.2f, 0) + glm::normalize(back) * (glm::length(back) - cam->nearClipPlane);
    EXPECT_LT(glm::length(rigObject->transform().position() - expected), 0.01f);
}

TEST_F(CameraControllerTest, AWallThreeMetresBehindPullsTheCameraInToTouchIt) {
    Vec3 carPos = carObject->transform().position();
    Box("wall", {carPos.x, 2, carPos.z - 3.25f}, {20, 6, 0.5f});
    Build();
    Seconds(2);
    // Half the height of the near plane, near * tan(fov / 2) with 0.017453292 turning degrees into
    // radians, plus 0.1. The wall's near face is 3.25 - 0.25 = 3 m back, and the camera rests this
    // radius in front of it.
    float radius = cam->nearClipPlane * std::tan(cam->fieldOfView * 0.017453292f * 0.5f) + 0.1f;
    Vec3 p = rigObject->transform().position();
    EXPECT_NEAR(p.z, carPos.z - 3 + radius, 0.02f);
    // Still on the line from the car, just nearer.
    Vec3 origin = carPos + Vec3(0, 0.2f, 0);
    Vec3 dir = glm::normalize(Placed() - carPos);
    EXPECT_GT(glm::dot(glm::normalize(p - origin), dir), 0.9999f);
}

TEST_F(CameraControllerTest, AWallTheBoomRunsIntoNearTheCarLiftsTheCameraOverTheCarNotIntoIt) {
    // The car in a lane between two walls, the view orbited round towards its side: the boom
    // meets a wall within a metre or two, where the plain pull-in would leave the camera in
    // the car's own body. Each row: the orbit, and whether the wall is near enough to lift.
    Vec3 carPos = carObject->transform().position();
    // The inner faces are 2.2 - 0.25 = 1.95 m from the car's middle, so the 1.7 limit below keeps
    // the camera clear of them.
    Box("wallLeft", {carPos.x - 2.2f, 2, carPos.z}, {0.5f, 4, 30});
    Box("wallRight", {carPos.x + 2.2f, 2, carPos.z}, {0.5f, 4, 30});
    Build();
    struct Row {
        float orbit;
        bool lifted;
    };
    for (Row r : {Row{0, false}, Row{70, true}, Row{-70, true}, Row{90, true}}) {
        rig->Reset();
        // One frame of drag turns the orbit by the drag times orbitXSpeed * 0.02, so dividing by
        // that lands on r.orbit degrees. The drag is then zeroed, or the orbit would go on turning
        // while the camera settles.
        drag->orbitX = r.orbit / (rig->orbitXSpeed * 0.02f);
        Frames(1);
        drag->orbitX = 0;
        Seconds(2);
        Vec3 local = RigInCar();
        const Vec3 p = rigObject->transform().position();
        if (r.lifted) {
            // Over the roof (about 1.15 m up), clear of the body box, the car well inside the
            // picture (within 26 degrees of its middle; the lens spans 30 each way).
            EXPECT_GT(local.y, 1.9f) << r.orbit;
            EXPECT_GT(glm::dot(rigObject->transform().forward(), glm::normalize(carPos - p)), 0.9f) << r.orbit;
        } else {
            EXPECT_LT(local.z, -5) << r.orbit;  // straight behind, nothing in the way
            EXPECT_LT(local.y, 2.5f) << r.orbit;
        }
        EXPECT_LT(std::fabs(local.x), 1.7f) << r.orbit << ": out of the walls";
    }
}

TEST_F(CameraControllerTest, ATreeCrownBehindTheCarKeepsTheCameraOutOfItsLeaves) {
    // A street tree 5 m behind the car: its crown's lower part is where the camera would sit.
    TreeLook look;
    look.trunk = Mesh::Cylinder(look.trunkRadius, look.trunkHeight, 6);
    look.crown = Mesh::Cone(look.crownRadius, look.crownHeight, 7);
    const Transform& t = carObject->transform();
    Vec3 foot = t.position() - t.forward() * 5.0f;
    foot.y = 0;
    MeshKit solids;
    MakeTree(nullptr, foot, 1.0f, look, solids);
    MakeSolids(nullptr, "treeSolids", solids);
    Build();
    Seconds(2);
    const Vec3 p = rigObject->transform().position();
    // Nearer the car than the crown's edge, at its ordinary height, still looking at the car.
    EXPECT_GT(RigInCar().z, -(5.0f - look.crownRadius * 0.6f));
    EXPECT_LT(RigInCar().z, -2.5f);
    const float h = p.y - look.crownBase;
    // The crown is a cone whose radius shrinks evenly with height: full at its base, half of it
    // halfway up. The camera's horizontal distance from the trunk must exceed the radius at its
    // own height h.
    const float coneRadius = look.crownRadius * (1 - h / look.crownHeight);
    EXPECT_GT(glm::length(Vec2(p.x - foot.x, p.z - foot.z)), coneRadius) << "inside the cone at " << h << " m up";
}

TEST_F(CameraControllerTest, ACarLyingOnItsSideOrRoofIsWatchedFromAboveInTheWorld) {
    // Only a car driven round a loop is framed in its own up: one that has rolled over and lies
    // still keeps the level view, not one under the ground on the far side of its floor.
    for (float roll : {90.0f, 180.0f}) {
        body().MovePosition(Vec3(0, 2.5f, 0));
        body().MoveRotation(EulerDegrees({0, 0, roll}));
        body().SetVelocity(Vec3(0.0f));
        Seconds(2.5);
        ASSERT_LT(carObject->transform().up().y, roll > 100 ? -0.9f : 0.3f) << roll;
        Build();
        Seconds(2);
        const Vec3 carPos = carObject->transform().position();
        const Vec3 p = cam->transform().position();
        EXPECT_GT(p.y - carPos.y, 1.5f) << roll;
        EXPECT_GT(glm::length(p - carPos), 4.5f) << roll;
        EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(carPos - p)), 0.9f) << roll;
        world.Destroy(rigObject);
        world.Destroy(&drag->gameObject());
        Frames(1);
    }
}

TEST_F(CameraControllerTest, FourCameraPressesComeBackToTheChaseViewWithFourAdverts) {
    Build();
    drag->orbitX = 20;
    Frames(1);
    drag->orbitX = 0;
    ASSERT_NE(rig->orbitX, 0);
    const int views[] = {1, 2, 3, 0};
    for (int view : views) {
        drag->NextCam();
        EXPECT_EQ(drag->nextCamIndex, view);
        EXPECT_EQ(rig->orbitX, 0);
        Frames(1);
    }
    EXPECT_EQ(LogCount("切换视角YS"), 4);
    EXPECT_EQ(LogCount("ShowAD:ShowCameraChange"), 4);
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::ShowCameraChange);
}

// The parking view hangs high over the car's tail whichever way the car faces, and looks down
// past its nose: the car and the ground round it, a bay's length ahead included, are in view.
TEST_F(CameraControllerTest, TheParkingViewLooksDownOnTheCarAndTheGroundAheadOfIt) {
    for (float heading : {0.0f, 90.0f, -150.0f}) {
        carObject->transform().SetRotation(EulerDegrees(Vec3(0, heading, 0)));
        Build();
        drag->nextCamIndex = CameraController::kParkingView;
        Frames(3);
        const Transform& t = carObject->transform();
        const Vec3 rigPos = rigObject->transform().position();
        EXPECT_NEAR(rigPos.y - t.position().y, rig->parkHeight, 0.3f) << heading;
        EXPECT_NEAR(glm::dot(rigPos - t.position(), t.forward()), -rig->parkDistance, 0.3f) << heading;
        EXPECT_FLOAT_EQ(cam->fieldOfView, rig->parkFieldOfView);
        const Vec3 look = rigObject->transform().forward();
        EXPECT_LT(look.y, -0.6f) << "looks down, at " << heading;
        // The car's tail, its nose and the ground a bay's length past it all lie in the cone of view.
        for (float along : {-2.3f, 2.3f, 6.0f}) {
            const Vec3 to = glm::normalize(t.position() + t.forward() * along - rigPos);
            EXPECT_GT(glm::dot(to, look), std::cos(rig->parkFieldOfView * 0.5f * 0.017453292f)) << along << " at " << heading;
        }
        world.Destroy(rigObject);
        world.Destroy(&drag->gameObject());
        Frames(1);
    }
}

TEST_F(CameraControllerTest, AnyOtherViewIndexStepsToTheFrontView) {
    Build();
    // 7 is outside the cycle 0, 1, 2; the next press goes to 1, not to 8 or 0.
    drag->nextCamIndex = 7;
    drag->NextCam();
    EXPECT_EQ(drag->nextCamIndex, 1);
}

TEST_F(CameraControllerTest, DraggingPastThePitchLimitIsClampedAtTheNextFrame) {
    Build();
    struct Row {
        float dragY, limit;
    };
    for (Row r : {Row{-1000, 80}, Row{1000, -20}}) {
        rig->Reset();
        drag->orbitY = r.dragY;
        Frames(1);
        drag->orbitY = 0;
        // The frame that adds the drag leaves the overshoot in place, and the second frame cuts it
        // back. The sign flips: a drag of -1000 ends at 80, one of 1000 at -20.
        EXPECT_GT(std::fabs(rig->orbitY), std::fabs(r.limit));
        Frames(1);
        EXPECT_FLOAT_EQ(rig->orbitY, r.limit);
    }
}

TEST_F(CameraControllerTest, FrontViewLooksAtTheCarsFrontAndIgnoresVerticalDrags) {
    Build();
    drag->NextCam();
    Seconds(2);
    EXPECT_GT(RigInCar().z, 5);
    EXPECT_LT(glm::dot(rigObject->transform().forward(), carObject->transform().forward()), -0.9f);
    Vec3 before = rigObject->transform().position();
    drag->orbitY = 40;
    Frames(10);
    drag->orbitY = 0;
    EXPECT_LT(glm::length(rigObject->transform().position() - before), 1e-3f);
}

TEST_F(CameraControllerTest, InteriorViewTakesTheDriversViewpointAndItsLens) {
    Build();
    // The lists are indexed by view. The first two entries are alike and the third differs, so
    // reading either of the others would fail the checks.
    rig->fieldOfViews = {60, 60, 72};
    rig->farClipPlanes = {400, 400, 150};
    drag->NextCam();
    drag->NextCam();
    Frames(1);
    EXPECT_LT(glm::length(rigObject->transform().position() - seat->transform().position()), 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(glm::dot(rigObject->transform().rotation(), seat->transform().rotation())), 0.99999f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 72);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 150);
}

TEST_F(CameraControllerTest, SlidingSidewaysLeansTheCamera) {
    Build();
    body().SetVelocity(carObject->transform().right() * 12.0f);
    Frames(1);
    // Read again after the frame, since the step may have changed the 12 set above. At 12 the lean
    // would be -0.6 * 12 = -7.2 degrees, well short of -15.
    float sideways = glm::dot(body().velocity(), carObject->transform().right());
    ASSERT_GT(sideways, 1);
    EXPECT_NEAR(rig->TPSTiltAngle, -0.6f * sideways, 1e-3f);
    EXPECT_GT(rig->TPSTiltAngle, -15.0f);
}

TEST_F(CameraControllerTest, ResetDetachesTheRigAndCentresItsCamera) {
    Build();
    // Reset has to undo the parent, the camera's offset and the lean in the call itself; no frame
    // runs before the checks.
    rigObject->transform().SetParent(&carObject->transform());
    cam->transform().SetLocalPosition({1, 0, 0});
    rig->TPSTiltAngle = 9;
    rig->Reset();
    EXPECT_EQ(rigObject->transform().parent(), nullptr);
    EXPECT_EQ(cam->transform().localPosition(), Vec3(0.0f));
    EXPECT_EQ(rig->TPSTiltAngle, 0);
}

}  // namespace
