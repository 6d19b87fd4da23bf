#pragma once
// "FreeMap": a small town to drive around: a grid of streets with kerbs and pavements, blocks
// of low buildings, trees, street lamps, parked cars, an open dirt field with ramps.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/city_plan.h"
#include "levels/spawn_point.h"
#include "platform/core/math.h"

namespace vd {

class World;
class MeshRenderer;

// The fittings a map dresses differently after dark: where the street lamps hang and what draws
// the windows. The renderers are the scene's and valid while it is being built.
struct TownFixtures {
    struct Lamp {
        Vec3 head{0.0f};    // world position of the lamp head
        Vec3 toRoad{0.0f};  // unit, level: from the pole out over the street it lights
    };
    std::vector<Lamp> lamps;            // along the streets running east-west
    std::vector<Vec3> avenues;          // ends of the unlit north-south avenues' centre lines, in pairs
    std::vector<MeshRenderer*> windows;  // one per building
};

// A ramp of the town: a wedge where it stands, which way it rises, and whether it stands on a
// street (among the roads) or out on the field.
struct TownRamp {
    Vec3 at{0.0f};
    float yaw = 0;
    Vec3 size{1.0f};
    bool onStreet = false;
};

// Where the town's roads, field, ramps and spawn points lie: the designer's file
// resources/maps/FreeMap.json.
struct TownLayout {
    unsigned seed = 1;
    float roadWidth = 12;
    std::vector<float> avenues;       // centre lines running along Z, west to east
    std::vector<float> streets;       // centre lines running along X, south to north
    std::vector<float> quietAvenues;  // avenues no traffic drives
    int parkAvenue = -1, parkStreet = -1;  // the block laid out as a park: east of that avenue, north of that street
    float fieldFrom = 0, fieldTo = 0;      // the dirt field east of town, in x
    float boundMinX = -100, boundMaxX = 100, boundMinZ = -100, boundMaxZ = 100;  // the hedge round the map
    std::vector<TownRamp> ramps;
    std::array<SpawnPoint, 4> spawns{};
};

// Reads and checks a town (roads in order with room for blocks between, everything inside the
// hedge); on a fault `error` names it.
std::optional<TownLayout> ParseTown(std::string_view json, std::string* error);
// The town from "maps/FreeMap"; when it is missing or faulty it logs why and gives an empty
// field inside the hedge, so the map still opens.
TownLayout LoadTown();

// Builds the map (sun, sky, fog, geometry and colliders) and returns the four places the free
// drive may start from; `fixtures`, when given, is filled in as the town is laid out.
std::array<SpawnPoint, 4> BuildTown(World& world, const TownLayout& town, TownFixtures* fixtures = nullptr);
std::array<SpawnPoint, 4> BuildTown(World& world, TownFixtures* fixtures = nullptr);

// The town's roads as a city plan, for the traffic that drives them: every avenue but the
// quiet ones, every street.
CityPlan TownTrafficPlan(const TownLayout& town);
CityPlan TownTrafficPlan();
// The town's traffic: lanes on TownTrafficPlan's roads, signalled junctions and the cars.
void AddTownTraffic(World& world, const TownLayout& town);
void AddTownTraffic(World& world);

}  // namespace vd
