#pragma once
#include <cmath>
#include <string>
#include <vector>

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
    bool stuck = false;  // lost standing still short of the finish
    // Ramp: the most any take-off was flown over the speed its run-up asks (m/s), and for a
    // car lost in the water, how far along the route past the last take-off it fell (m).
    float overFed = 0;
    float fellPastTakeOff = NAN;
};

// A take-off this far over its speed is over-fed: its landing deck must not hold the car.
inline constexpr float kOverFed = 5.0f;  // m/s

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

// Over a whole mode in level order: prints how the drive time and the share of the clock left
// follow the level number, and returns why that is not the steady climb the mode wants, or "".
std::string ClimbFault(const std::string& mode, const DriverModel& driver, const std::vector<LevelOutcome>& levels);

// Spearman's rank correlation of two equally long series (ties share their mean rank).
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace vd
