#pragma once
// "FreeMap": a small town to drive around: a grid of streets with kerbs and pavements, blocks
// of low buildings, trees, street lamps, parked cars, an open dirt field with ramps.
#include <array>

#include "content/city_plan.h"
#include "platform/core/math.h"

namespace vd {

class World;

struct SpawnPoint {
    Vec3 position{0.0f};
    float heading = 0;          // degrees about the vertical
    bool keepRotation = true;   // the car keeps the heading it already has
};

// Builds the map (sun, sky, fog, geometry and colliders) and returns the four places the free
// drive may start from.
std::array<SpawnPoint, 4> BuildTown(World& world);

// The town's roads as a city plan, for the traffic that drives them: every avenue but the one
// with the kicker ramp, every street. `minX`..`maxZ` are the asphalt's edges.
CityPlan TownTrafficPlan();
struct TownBounds {
    float minX, maxX, minZ, maxZ;
};
TownBounds TownAsphalt();

}  // namespace vd
