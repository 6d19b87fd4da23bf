#pragma once
// "FreeMap": a small town to drive around: a grid of streets with kerbs and pavements, blocks
// of low buildings, trees, street lamps, parked cars, an open dirt field with ramps.
#include <array>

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

}  // namespace vd
