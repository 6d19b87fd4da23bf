#include <gtest/gtest.h>

#include <cmath>

#include "../physics/physics_fixture.h"
#include "content/race_circuit.h"
#include "content/stunt_arena.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

class StuntRaceTest : public PhysicsTest {
protected:
    VehicleController* CarAt(const Vec3& at, float yaw) {
        GameObject* o = MakeRoadCar(world, "Car_0", at);
        o->transform().SetEulerAngles({0, yaw, 0});
        return o->GetComponent<VehicleController>();
    }
    void Launch(VehicleController* car, float speed) {
        car->rigidbody()->SetVelocity(car->transform().forward() * speed);
        for (Wheel& w : car->wheels) w.angularVelocity = speed / w.radius;
    }
};

// The loop is a ride, not a wall: entered fast enough it carries the car round and out along
// the exit lane beside the entry; entered too slowly the car falls back and never comes out.
TEST_F(StuntRaceTest, TheLoopCarriesAFastCarRoundAndOutOnTheExitLane) {
    BuildStuntArena(world);
    const StuntArenaLayout layout;
    struct Case {
        float speed;
        bool through;
    } cases[] = {{22.0f, true}, {26.0f, true}, {30.0f, true}, {9.0f, false}};
    for (const Case& c : cases) {
        VehicleController* car = CarAt(layout.loopEntry + Vec3(0, 0.6f, -30), 0);
        Seconds(0.5);
        Launch(car, c.speed);
        float highest = 0;
        for (int i = 0; i < 250; ++i) {
            car->throttleInput = 1;
            Frames(1);
            highest = std::max(highest, car->transform().position().y);
        }
        Vec3 p = car->transform().position();
        bool out = p.z > layout.loopEntry.z + 15 && std::abs(p.x - (layout.loopEntry.x + StuntArenaLayout::kLoopShift)) < 2.5f;
        EXPECT_EQ(out, c.through) << "at " << c.speed << " m/s the car ended at " << p.x << ", " << p.y << ", " << p.z
                                  << " having risen to " << highest;
        if (c.through) EXPECT_GT(highest, 10.0f) << "it went over the top";
        world.Destroy(&car->gameObject());
        Frames(1);
    }
}

TEST_F(StuntRaceTest, NoJumpClearsTheStuntParkWalls) {
    BuildStuntArena(world);
    // Flung at the east wall at 40 m/s, a metre up: the wall holds.
    VehicleController* car = CarAt({100, 1.5f, 0}, 90);
    Seconds(0.1);
    Launch(car, 40);
    Seconds(4);
    EXPECT_LT(car->transform().position().x, StuntArenaLayout::kHalf);
}

TEST_F(StuntRaceTest, TheCircuitIsClosedLongAndItsRivalsLap) {
    RaceCircuit line = RaceCircuitLine();
    EXPECT_GT(line.length, 2500.0f);
    for (std::size_t i = 0; i < line.centreLine.size(); ++i) {
        float step = glm::length(line.centreLine[(i + 1) % line.centreLine.size()] - line.centreLine[i]);
        EXPECT_LT(step, 8.0f) << "a gap in the line at " << i;
    }
    BuildRaceCircuit(world);
    auto rivals = world.FindObjectsOfType<TrafficCar>();
    ASSERT_EQ(rivals.size(), 5u);
    std::vector<float> start;
    for (TrafficCar* r : rivals) start.push_back(r->distance);
    Seconds(20);
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        EXPECT_GT(rivals[i]->speed, 15.0f) << rivals[i]->gameObject().name();
        float moved = std::fmod(rivals[i]->distance - start[i] + line.length, line.length);
        EXPECT_GT(moved, 300.0f) << rivals[i]->gameObject().name() << " is stuck";
    }
}
