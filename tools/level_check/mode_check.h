#pragma once
#include <string>

namespace vd {

// What one level's autopilot run came to, as the level check prints it.
struct LevelOutcome {
    bool won = false;
    std::string detail;  // "2 stars, 31.0 s left" when won, the reason when not
};

// One mode's set of levels: its name as printed ("parking 07: ..."), how many levels it has,
// and the run of one level by its 1-based number.
struct ModeCheck {
    const char* name;
    int levelCount;
    LevelOutcome (*run)(int levelNumber);
};

LevelOutcome CheckParkingLevel(int levelNumber);
LevelOutcome CheckCareerLevel(int levelNumber);
LevelOutcome CheckCheckpointLevel(int levelNumber);
LevelOutcome CheckLapLevel(int levelNumber);
LevelOutcome CheckRampLevel(int levelNumber);
// The same levels with the autopilot put off its stride: every level must still be won.
LevelOutcome CheckParkingLevelUpset(int levelNumber);

}  // namespace vd
