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
// How the autopilot is put off its stride, to show the courses do not need a perfect driver:
// the car starts shifted and turned a little, and drives faster or slower than planned.
struct DriveUpset {
    float startShift = 0;  // metres to the car's right
    float startTurn = 0;   // degrees, + to the right
    float speedScale = 1;  // on the autopilot's cruise speeds
};

ParkingRunResult RunParkingLevel(const ParkingLevel& level, const DriveUpset& upset = {});

// The seconds the autopilot may have left when it parks: its clean, quick run earns three stars
// (over 20 s left) with room to spare, while a player who hesitates for a while drops to two.
inline constexpr float kParkingMarginMin = 22.0f;
inline constexpr float kParkingMarginMax = 40.0f;

}  // namespace vd
