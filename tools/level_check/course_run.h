#pragma once
#include <string>

#include "content/course_levels.h"
#include "mode_check.h"

namespace vd {

// Plays one lap or ramp level headless in its real scene, loaded the way its level button
// loads it, with the autopilot on the level's route; reports the result the level's own
// controller came to, and the time it took.
LevelOutcome RunCourseLevel(const CourseLevel& level, const DriverModel& driver);

}  // namespace vd
