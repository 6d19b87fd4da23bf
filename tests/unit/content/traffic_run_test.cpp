#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../physics/physics_fixture.h"
#include "content/city.h"
#include "content/city_levels.h"
#include "content/night_car_lights.h"
#include "content/night_town.h"
#include "content/town.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/vehicle/road_car.h"

using namespace vd;

namespace {

// Counts the traffic cars that touch the player's car.
class TrafficContacts : public Component {
public:
    int count = 0;
    void OnCollisionEnter(Collision& c) override {
        if (c.tag() == "TrafficCar") ++count;
    }
};

struct RunFigures {
    float longestStand = 0;  // seconds, the longest any car stood still without a break
    std::string who;
    // Seconds, the longest any car stood without a break, not counting its waits for a light:
    // held by the parked car or by a queue it leads.
    float longestHeld = 0;
    std::string heldWho;
    float longestInJunction = 0;  // seconds, the longest any car stood inside a junction
    int passes = 0;               // times a car pulled out to pass
    int turns = 0;                // times a car left its road at a junction
    int turnsOff = 0;             // of them, times a car turned off ahead of what held it up
    int overlaps = 0;             // steps in which two traffic cars' bodies overlapped
    float lowest = 0;             // the lowest any traffic car stood, metres
    float sharpest = 0;           // degrees, the most any car turned in one step
    int contacts = 0;
};

// Whether two cars' footprints (4.4 by 1.8 m) overlap: the separating-axis test on the ground.
bool Overlap(const Transform& a, const Transform& b) {
    const Vec2 pa(a.position().x, a.position().z), pb(b.position().x, b.position().z);
    if (glm::distance(pa, pb) > 5.0f) return false;
    const Vec2 fa = glm::normalize(Vec2(a.forward().x, a.forward().z)), fb = glm::normalize(Vec2(b.forward().x, b.forward().z));
    const Vec2 axes[] = {fa, {-fa.y, fa.x}, fb, {-fb.y, fb.x}};
    for (const Vec2& axis : axes) {
        auto extent = [&](const Vec2& f) { return 2.2f * std::fabs(glm::dot(f, axis)) + 0.9f * std::fabs(glm::dot(Vec2(-f.y, f.x), axis)); };
        if (std::fabs(glm::dot(pb - pa, axis)) > extent(fa) + extent(fb)) return false;
    }
    return true;
}

// Whether a point lies inside one of the plan's junctions.
bool InJunction(const CityPlan& plan, const Vec3& p) {
    for (const CityRoad& a : plan.avenues) {
        for (const CityRoad& s : plan.streets) {
            if (std::fabs(p.x - a.at) < a.width * 0.5f && std::fabs(p.z - s.at) < s.width * 0.5f) return true;
        }
    }
    return false;
}

// Ten minutes of a map's traffic with the player's car parked at `spot`.
class TrafficRunTest : public PhysicsTest {
protected:
    RunFigures Run(const CityPlan& plan, const Vec3& spot, float heading, double seconds = 600) {
        GameObject* player = MakeRoadCar(world, "Car_0", spot + Vec3(0, 0.6f, 0), heading);
        player->SetTag("Player");
        auto* contacts = player->AddComponent<TrafficContacts>();
        Frames(1);
        auto cars = world.FindObjectsOfType<TrafficCar>();
        EXPECT_GT(cars.size(), 10u);
        std::vector<float> standing(cars.size(), 0.0f), held(cars.size(), 0.0f), inJunction(cars.size(), 0.0f);
        std::vector<bool> passing(cars.size(), false);
        std::vector<const TrafficLane*> roads(cars.size(), nullptr);
        std::vector<Vec3> facing(cars.size(), Vec3(0, 0, 1));
        RunFigures f;
        const int steps = static_cast<int>(seconds / 0.02);
        for (int s = 0; s < steps; ++s) {
            Frames(1);
            for (std::size_t i = 0; i < cars.size(); ++i) {
                standing[i] = cars[i]->speed < 0.1f ? standing[i] + 0.02f : 0.0f;
                held[i] = cars[i]->speed < 0.1f ? held[i] + (cars[i]->waitsForLight() ? 0.0f : 0.02f) : 0.0f;
                if (held[i] > f.longestHeld) {
                    f.longestHeld = held[i];
                    f.heldWho = cars[i]->gameObject().name();
                }
                const bool stuck = standing[i] > 0 && InJunction(plan, cars[i]->transform().position());
                inJunction[i] = stuck ? inJunction[i] + 0.02f : 0.0f;
                f.longestInJunction = std::max(f.longestInJunction, inJunction[i]);
                if (cars[i]->passing() && !passing[i]) ++f.passes;
                passing[i] = cars[i]->passing();
                // Onto a short lane round a corner: a turn (the loops are long).
                const TrafficLane* road = cars[i]->lane.get();
                if (road != roads[i] && roads[i] && road->length() < 40) ++f.turns;
                roads[i] = road;
                f.lowest = std::min(f.lowest, cars[i]->transform().position().y);
                {
                    const Vec3 fw = cars[i]->transform().forward();
                    if (s > 0) f.sharpest = std::max(f.sharpest, glm::degrees(std::acos(std::clamp(glm::dot(fw, facing[i]), -1.0f, 1.0f))));
                    facing[i] = fw;
                }
                for (std::size_t k = 0; k < i; ++k) {
                    if (Overlap(cars[i]->transform(), cars[k]->transform())) ++f.overlaps;
                }
                if (standing[i] > f.longestStand) {
                    f.longestStand = standing[i];
                    f.who = cars[i]->gameObject().name();
                }
            }
        }
        for (TrafficCar* c : cars) f.turnsOff += c->turnsOff();
        f.contacts = contacts->count;
        return f;
    }
};

// The longest any car may stand, at a light or anywhere: what a driver sits out without fuming.
constexpr float kLongestStand = 30.0f;
static_assert(kEverydayLongestRed < kLongestStand, "the free drive's lights alone hold a car too long");

struct Spot {
    const char* what;
    Vec3 at;
    float heading;
};

void Report(const char* map, const Spot& s, const RunFigures& f) {
    std::printf("[traffic run] %s, %s: longest stand %.1f s (%s), held %.1f s (%s), in a junction %.1f s, %d passes, "
                "%d turns (%d turning off), %d overlaps, %d contacts, sharpest %.1f deg a step\n",
                map, s.what, f.longestStand, f.who.c_str(), f.longestHeld, f.heldWho.c_str(), f.longestInJunction, f.passes,
                f.turns, f.turnsOff, f.overlaps, f.contacts, f.sharpest);
}

// The town's worst places to leave a car: in the middle of a junction, and in a lane just past
// one, so a queue reaches back across the cross street.
const Spot kTownSpots[] = {
    {"in a middle junction", {140, 0, 190}, 0},
    {"northbound lane just past a junction", {140 + kLaneOffset, 0, 190 + 6 + 4}, 0},
    {"eastbound lane just past a junction", {140 + 6 + 4, 0, 190 - kLaneOffset}, 90},
    // Far from any junction, passing is the way by.
    {"northbound lane mid-block", {140 + kLaneOffset, 0, 150}, 0},
};

// What ten minutes beside a parked car must show on any map: nobody held past a light's wait,
// nobody stuck in a junction, cars getting by and turning, and no overlap, fall, snap or touch.
void ExpectTrafficGotBy(const RunFigures& f) {
    EXPECT_LE(f.longestHeld, kLongestStand) << f.heldWho;
    EXPECT_LE(f.longestStand, kLongestStand) << f.who;
    EXPECT_LT(f.longestInJunction, 3.0f);
    EXPECT_GT(f.passes + f.turnsOff, 0) << "nobody got by the parked car";
    EXPECT_GT(f.turns, 0) << "nobody turned off";
    EXPECT_EQ(f.overlaps, 0);
    EXPECT_GT(f.lowest, -0.5f) << "a car fell";
    EXPECT_LT(f.sharpest, 7.0f) << "a car's heading snapped";
    EXPECT_EQ(f.contacts, 0);
}

}  // namespace

TEST_F(TrafficRunTest, TownTrafficGetsByACarParkedInItsWorstPlaces) {
    for (bool night : {false, true}) {
        for (const Spot& spot : kTownSpots) {
            SCOPED_TRACE(spot.what);
            TownFixtures fixtures;
            BuildTown(world, &fixtures);
            AddTownTraffic(world);
            if (night) {
                AddTrafficLamps(world);
                DressTownForNight(world, fixtures);
            }
            RunFigures f = Run(TownTrafficPlan(), spot.at, spot.heading);
            Report(night ? "Night" : "FreeMap", spot, f);
            ExpectTrafficGotBy(f);
            world.ClearScene();
        }
    }
}

TEST_F(TrafficRunTest, CityTrafficGetsByACarParkedInItsWorstPlaces) {
    for (const char* name : {"Free_0", "Free_1"}) {
        auto plan = LoadCityPlan(name);
        ASSERT_TRUE(plan) << name;
        plan->name = name;
        const int i = static_cast<int>(plan->avenues.size()) / 2, j = static_cast<int>(plan->streets.size()) / 2;
        const Vec3 node = plan->Node(i, j);
        const float streetHalf = plan->streets[static_cast<std::size_t>(j)].width * 0.5f;
        const Spot spots[] = {
            {"in a middle junction", node, 0},
            {"northbound lane just past a middle junction", node + Vec3(kLaneOffset, 0, streetHalf + 4), 0},
            {"northbound lane mid-block", (node + plan->Node(i, j + 1)) * 0.5f + Vec3(kLaneOffset, 0, 0), 0},
        };
        for (const Spot& spot : spots) {
            SCOPED_TRACE(std::string(name) + ": " + spot.what);
            CityMapInfo* map = BuildCity(world, *plan);
            // As the map opened without a level fills it.
            UseEverydayLights(*map);
            SpawnCityTraffic(*map, &map->gameObject(), 20, OpenMapStart(*plan), 40, 7u, kEverydayTurnChance, true);
            RunFigures f = Run(*plan, spot.at, spot.heading);
            Report(name, spot, f);
            ExpectTrafficGotBy(f);
            world.ClearScene();
        }
    }
}

// Every place a car starts from on a map with junctions: the player's spawn points, the city
// maps' open start and every level's start, and each traffic car those starts leave room for.
// A car is 4.4 m long: its whole length, not only its centre, stays out of the junctions.
TEST_F(TrafficRunTest, EveryMapsSpawnPointsAndItsTrafficStartClearOfJunctions) {
    auto clear = [](const CityPlan& roads, const Vec3& p) {
        for (float along : {-2.5f, 2.5f}) {
            if (InJunction(roads, p + Vec3(0, 0, along)) || InJunction(roads, p + Vec3(along, 0, 0))) return false;
        }
        return true;
    };
    auto trafficClear = [&](const CityPlan& roads, const char* what) {
        auto cars = world.FindObjectsOfType<TrafficCar>();
        EXPECT_FALSE(cars.empty()) << what;
        for (TrafficCar* c : cars) EXPECT_TRUE(clear(roads, c->transform().position())) << what << ": " << c->gameObject().name();
    };

    // The town: its quiet avenue has junctions too, though no traffic drives it.
    const TownLayout town = LoadTown();
    CityPlan townRoads;
    for (float x : town.avenues) townRoads.avenues.push_back({x, town.roadWidth, false});
    for (float z : town.streets) townRoads.streets.push_back({z, town.roadWidth, false});
    for (const SpawnPoint& s : BuildTown(world, town)) {
        EXPECT_TRUE(clear(townRoads, s.position)) << "FreeMap spawn " << s.position.x << ", " << s.position.z;
    }
    AddTownTraffic(world, town);
    EXPECT_EQ(world.FindObjectsOfType<TrafficCar>().size(), 24u);
    trafficClear(townRoads, "FreeMap");
    world.ClearScene();

    for (const char* name : {"Free_0", "Free_1"}) {
        SCOPED_TRACE(name);
        auto plan = LoadCityPlan(name);
        ASSERT_TRUE(plan);
        plan->name = name;
        // The lanes and lights alone: the traffic needs no buildings.
        auto* map = world.CreateObject(name)->AddComponent<CityMapInfo>();
        map->plan = *plan;
        AddCityTrafficNetwork(&map->gameObject(), *plan, plan->minX(), plan->maxX(), plan->minZ(), plan->maxZ(), *map);
        EXPECT_TRUE(clear(*plan, OpenMapStart(*plan))) << "the open map's start";
        SpawnCityTraffic(*map, &map->gameObject(), 20, OpenMapStart(*plan), 40, 7u);
        trafficClear(*plan, "the open map");
        int levels = 0;
        for (const char* mode : {"career", "checkpoint"}) {
            for (int n = 1; n <= 40; ++n) {
                std::optional<CityLevel> level = LoadCityLevel(mode, n, *plan);
                if (!level || level->map != name) continue;
                std::optional<CityRoute> route = RouteOfLevel(*level, *plan);
                ASSERT_TRUE(route) << mode << " " << n;
                ++levels;
                EXPECT_TRUE(clear(*plan, route->PointAt(0))) << mode << " " << n << " starts in a junction";
                GameObject* traffic = world.CreateObject("levelTraffic");
                SpawnCityTraffic(*map, traffic, level->traffic, route->PointAt(0), 40, static_cast<unsigned>(n));
                if (level->traffic > 0) trafficClear(*plan, mode);
                Destroy(traffic);
                Frames(1);
            }
        }
        EXPECT_GT(levels, 20);
        world.ClearScene();
    }
}
