/*
 * Builds a small city in a physics world and checks its traffic: where spawned cars stand, and
 * whether a car obeys the lights. Every test gets its own map from the fixture, and the light test
 * then steps the simulation to watch one car stop and go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../physics/physics_fixture.h"
#include "content/city.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"

using namespace vd;

namespace {

class CityMapTest : public PhysicsTest {
protected:
    CityMapInfo* Map() {
        CityPlan p;
        p.name = "Free_1";
        p.avenues = {{0, 11}, {100, 13}, {200, 11}};
        p.streets = {{0, 11}, {100, 15}, {200, 11}};
        return BuildCity(world, p);
    }
};

}  // namespace

TEST_F(CityMapTest, TrafficSpawnsOnTheLanesClearOfJunctionsAndOfThePlayer) {
    CityMapInfo* map = Map();
    const Vec3 player(100 + kLaneOffset, 0, 50);
    // The 40 is the clearance round the player that the loop below measures for each car.
    SpawnCityTraffic(*map, &map->gameObject(), 30, player, 40, 3);
    auto cars = world.FindObjectsOfType<TrafficCar>();
    ASSERT_EQ(cars.size(), 30u);
    for (TrafficCar* c : cars) {
        Vec3 p = c->transform().position();
        EXPECT_GT(glm::distance(Vec2(p.x, p.z), Vec2(player.x, player.z)), 40.0f);
        // Adding 1000, a multiple of the 100 m spacing, keeps fmod's input positive without
        // changing the remainder. A car just left of an avenue, say at x = 98, leaves 98, hence
        // the second comparison with 100.
        bool onAvenue = std::fabs(std::fmod(p.x + 1000, 100.0f) - 0) < 2.5f || std::fabs(std::fmod(p.x + 1000, 100.0f) - 100) < 2.5f;
        bool onStreet = std::fabs(std::fmod(p.z + 1000, 100.0f) - 0) < 2.5f || std::fabs(std::fmod(p.z + 1000, 100.0f) - 100) < 2.5f;
        EXPECT_TRUE(onAvenue || onStreet) << p.x << ", " << p.z;
        // Being close to an avenue and a street at once means standing where they cross.
        EXPECT_FALSE(onAvenue && onStreet) << "in a junction at " << p.x << ", " << p.z;
    }
}

TEST_F(CityMapTest, AvenueTrafficWaitsAtTheAvenuesRedAndGoesOnItsGreen) {
    CityMapInfo* map = Map();
    // The lights held by hand: the junction's own cycle is stopped.
    for (TrafficJunction* j : world.FindObjectsOfType<TrafficJunction>()) j->SetEnabled(false);
    TrafficLightGroup* avenue = map->Light(1, 1, true);
    TrafficLightGroup* street = map->Light(1, 1, false);
    ASSERT_TRUE(avenue && street);
    avenue->SetPhase(LightPhase::Red);
    street->SetPhase(LightPhase::Green);
    // A car northbound on avenue 1, 50 m short of street 1.
    TrafficLane* loop = nullptr;
    for (const auto& h : map->lanes) {
        TrafficLane* l = h.get();
        // The avenue's northbound lane is known by its first point lying at the lane's x.
        if (l && std::fabs(l->points().front().x - (100 + kLaneOffset)) < 0.01f) loop = l;
    }
    ASSERT_NE(loop, nullptr);
    const float start = loop->Project({100 + kLaneOffset, 0, 50});
    TrafficCar* car = MakeTrafficCar(world, "north", loop, start)->GetComponent<TrafficCar>();
    Seconds(15);
    const float stopLine = 100 - 7.5f - kStopLineBack;
    // The position is taken as the car's middle, so half its length is added to get the bumper,
    // towards +Z as it drives north.
    const float front = car->transform().position().z + car->length * 0.5f;
    EXPECT_LT(front, stopLine);
    EXPECT_GT(front, stopLine - 4.0f);
    EXPECT_NEAR(car->speed, 0, 1e-3f);
    // No simulation step runs between the two changes, so the car never sees both roads green.
    avenue->SetPhase(LightPhase::Green);
    street->SetPhase(LightPhase::Red);
    Seconds(6);
    // Street 1 ends at z = 100 + 7.5 = 107.5, so 110 lies past its far kerb.
    EXPECT_GT(car->transform().position().z, 110) << "through the junction";
}
