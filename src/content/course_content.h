#pragma once
// The content of lap and ramp levels as templates the spawners copy: the circuit or course
// itself (looks merged per material, one collider per solid box), its fail zones, its finish
// (the line "finish" armed by the halfway gate, or the spot "finish"), pins with the level time,
// the reward and the scenery round it.
#include <string_view>
#include <vector>

#include "content/course_levels.h"
#include "platform/core/world.h"

namespace vd {

Prefab LapLevelPrefab(const CourseLevel& level);
Prefab RampLevelPrefab(const CourseLevel& level);
// The forty levels of "lap" or "ramp" from the resources; a faulty file spawns nothing (the
// fault is in the log).
std::vector<Prefab> CourseLevelPrefabs(std::string_view kind);

}  // namespace vd
