#include <gtest/gtest.h>

#include "../vehicle/vehicle_fixture.h"
#include "platform/log/log.h"
#include "track/world_floor.h"

using namespace vd;

namespace {

class WorldFloorTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Log::ClearCaptured();
        floor = carObject->AddComponent<WorldFloor>();
        Frames(1);
    }
    WorldFloor* floor = nullptr;
};

TEST_F(WorldFloorTest, ACarBelowTheWorldIsPutBackWhereItLastStoodOnTheRoad) {
    // Drive a little so the kept pose is not just the start.
    Drive(0, 0.5f, 0, 0);
    Seconds(3);
    Drive(0, 0, 1, 0);
    Seconds(3);
    const Vec3 road = position();
    const float heading = Heading();
    ASSERT_GT(road.z, 5);
    // Off the road and through the ground: tipped, spinning, falling.
    body().MovePosition({300, -40, -200});
    body().MoveRotation(EulerDegrees({70, 10, 40}));
    body().SetVelocity({5, -30, 2});
    body().SetAngularVelocity({3, 1, 0});
    Frames(2);
    EXPECT_EQ(floor->rescues, 1);
    EXPECT_LT(glm::length(Vec2(position().x - road.x, position().z - road.z)), 0.1f);
    EXPECT_GT(position().y, road.y);
    EXPECT_LT(glm::length(body().velocity()), 1.0f);
    EXPECT_NEAR(std::fabs(DeltaAngle(Heading(), heading)), 0, 0.5f);
    EXPECT_GT(carObject->transform().up().y, 0.99f);
    // It lands on its wheels and stays.
    Seconds(2);
    EXPECT_EQ(floor->rescues, 1);
    for (const Wheel& w : car->wheels) EXPECT_TRUE(w.grounded);
}

TEST_F(WorldFloorTest, OnlyAnUprightCarWithEveryWheelOnAsphaltMovesTheKeptPose) {
    struct Row {
        const char* what;
        GroundKind ground;
        Vec3 euler;
        bool kept;
    };
    const Row rows[] = {
        {"off-road", GroundKind::OffRoad, {0, 0, 0}, false},
        {"on its side", GroundKind::Asphalt, {0, 0, 80}, false},
        {"upright on asphalt", GroundKind::Asphalt, {0, 0, 0}, true},
    };
    Collider* surface = ground->GetComponent<Collider>();
    for (const Row& r : rows) {
        surface->groundKind = r.ground;
        body().MoveRotation(EulerDegrees(r.euler));
        body().MovePosition(position() + Vec3(20, 0.2f, 0));
        Seconds(1);
        // A mark the car cannot be at: only a pose worth keeping overwrites it.
        const Vec3 mark(-500, 0, -500);
        floor->roadPosition = mark;
        Seconds(0.5);
        EXPECT_EQ(glm::length(floor->roadPosition - mark) > 1, r.kept) << r.what;
    }
}

}  // namespace
