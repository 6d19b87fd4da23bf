#pragma once
#include <string>

#include "content/level_data.h"
#include "driver_model.h"

namespace vd {

struct ParkingRunResult {
    bool won = false;
    int stars = 0;
    float timeLeft = 0;
    float seconds = 0;  // driven until the result
    std::string fault;  // why it was not won
};

// Plays one parking level headless: the level's content, the road car at the level's start,
// the input bridge, the crash detector and the autopilot on the level's route; the win and the
// stars follow the parking rules (still in the bay, stars by the seconds left).
// How the autopilot is put off its stride, to show the courses do not need a perfect driver:
// the car starts shifted and turned a little, and drives faster or slower than planned.
struct DriveUpset {
    float startShift = 0;  // metres to the car's right
    float startTurn = 0;   // degrees, + to the right
    float speedScale = 1;  // on the autopilot's cruise speeds
};

ParkingRunResult RunParkingLevel(const ParkingLevel& level, const DriveUpset& upset = {},
                                 const DriverModel& driver = kAutopilot);

}  // namespace vd
