#pragma once
// "Race": a long motor-racing circuit in open country: kerbs in the bends, gravel run-off,
// armco round the outside, a pit lane with garages beside the main straight, grandstands, and
// rivals from the traffic package lapping on the racing line.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/town.h"
#include "platform/core/math.h"

namespace vd {

class World;

// A rival: where it starts on the main straight, and its pace.
struct RaceRival {
    float x = 0;
    float pace = 25;  // m/s
};
struct RaceStand {
    Vec3 at{0.0f};
    float yaw = 0, width = 80;
};

// Where the circuit runs and what stands beside it: the designer's file resources/maps/Race.json.
struct RaceLayout {
    float straightZ = -250, straightFrom = -300, straightTo = 300;  // the main straight, along +X
    std::vector<Vec2> corners;  // driven in this order, the main straight first
    std::vector<RaceStand> stands;
    std::vector<RaceRival> rivals;
};
// Reads and checks a circuit (enough corners, every place on the map); on a fault `error` names it.
std::optional<RaceLayout> ParseRaceLayout(std::string_view json, std::string* error);
// The circuit from "maps/Race"; when it is missing or faulty it logs why and gives a plain oval.
RaceLayout LoadRaceLayout();

struct RaceCircuit {
    std::vector<Vec3> centreLine;      // closed, about 4 m apart
    std::array<SpawnPoint, 4> grid{};  // the grid slots behind the start line
    float length = 0;
};

// The circuit's line, without building anything (tests, and the map below).
RaceCircuit RaceCircuitLine(const RaceLayout& layout);
RaceCircuit RaceCircuitLine();

// Builds the map (sky, light, ground, track, barriers, pit lane, stands, rivals).
RaceCircuit BuildRaceCircuit(World& world, const RaceLayout& layout);
RaceCircuit BuildRaceCircuit(World& world);

}  // namespace vd
