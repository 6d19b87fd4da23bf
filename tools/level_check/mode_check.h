#pragma once
#include <cmath>
#include <string>

#include "driver_model.h"

namespace vd {

// What one level's run came to, as the level check prints it.
struct LevelOutcome {
    bool won = false;
    std::string detail;  // "2 stars, 31.0 s left" when won, the reason when not
    float seconds = 0;   // driven until the result
    float clock = 0;     // the level's time limit, 0 where there is none
    float margin = NAN;  // seconds left on the clock at the win, where there is a clock
    int stars = -1;      // where the mode gives stars
};

// One mode's set of levels: its name as printed ("parking 07: ..."), how many levels it has,
// and the run of one level by its 1-based number with a given driver.
struct ModeCheck {
    const char* name;
    int levelCount;
    LevelOutcome (*run)(int levelNumber, const DriverModel& driver);
};

LevelOutcome CheckParkingLevel(int levelNumber, const DriverModel& driver);
LevelOutcome CheckCareerLevel(int levelNumber, const DriverModel& driver);
LevelOutcome CheckCheckpointLevel(int levelNumber, const DriverModel& driver);
LevelOutcome CheckLapLevel(int levelNumber, const DriverModel& driver);
LevelOutcome CheckRampLevel(int levelNumber, const DriverModel& driver);
// The same levels with the autopilot put off its stride: every level must still be won.
LevelOutcome CheckParkingLevelUpset(int levelNumber, const DriverModel& driver);

// Why a driver's result lies outside what the mode's levels are tuned to, or "" when inside.
std::string OutOfBand(const std::string& mode, const DriverModel& driver, const LevelOutcome& r);

}  // namespace vd
