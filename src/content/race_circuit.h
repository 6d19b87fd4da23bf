#pragma once
// "Race": a long motor-racing circuit in open country: kerbs in the bends, gravel run-off,
// armco round the outside, a pit lane with garages beside the main straight, grandstands, and
// rivals from the traffic package lapping on the racing line.
#include <array>
#include <vector>

#include "content/town.h"
#include "platform/core/math.h"

namespace vd {

class World;

struct RaceCircuit {
    std::vector<Vec3> centreLine;      // closed, about 4 m apart
    std::array<SpawnPoint, 4> grid{};  // the grid slots behind the start line
    float length = 0;
};

// The circuit's line, without building anything (tests, and the map below).
RaceCircuit RaceCircuitLine();

// Builds the map (sky, light, ground, track, barriers, pit lane, stands, rivals).
RaceCircuit BuildRaceCircuit(World& world);

}  // namespace vd
