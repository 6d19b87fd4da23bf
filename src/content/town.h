#pragma once
// "FreeMap": a small town to drive around: a grid of streets with kerbs and pavements, blocks
// of low buildings, trees, street lamps, parked cars, an open dirt field with ramps.
#include <array>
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

// Builds the map (sun, sky, fog, geometry and colliders) and returns the four places the free
// drive may start from; `fixtures`, when given, is filled in as the town is laid out.
std::array<SpawnPoint, 4> BuildTown(World& world, TownFixtures* fixtures = nullptr);

// The town's roads as a city plan, for the traffic that drives them: every avenue but the one
// with the kicker ramp, every street. `minX`..`maxZ` are the asphalt's edges.
CityPlan TownTrafficPlan();
struct TownBounds {
    float minX, maxX, minZ, maxZ;
};
TownBounds TownAsphalt();

}  // namespace vd
