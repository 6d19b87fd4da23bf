#pragma once
#include <string>

#include "content/level_data.h"

namespace vd {

struct ParkingRunResult {
    bool won = false;
    int stars = 0;
    float timeLeft = 0;
    std::string fault;  // why it was not won
};

// Plays one parking level headless: the level's content, the road car at the level's start,
// the input bridge, the crash detector and the autopilot on the level's route; the win and the
// stars follow the parking rules (still in the bay, stars by the seconds left).
ParkingRunResult RunParkingLevel(const ParkingLevel& level);

}  // namespace vd
