#pragma once
// The content of lap and ramp levels as templates the spawners copy: the circuit or course
// itself (looks merged per material, one collider per solid box), its fail zones, its finish
// (the line "finish" armed by the halfway gate, or the spot "finish"), pins with the level time,
// the reward and the scenery round it.
#include <string_view>
#include <vector>

#include "content/course_levels.h"
#include "levels/ramps_menu.h"
#include "platform/core/world.h"

namespace vd {

// The take-offs of a ramp course: the foot of each kicker's run, the way it is driven there and
// the speed its jump wants, in the order they are met.
std::vector<Ramps_Menu::TakeOff> RampTakeOffs(const CourseLevel& level);
// A speed board stands on the deck's right-hand edge this far before each kicker's foot.
inline constexpr float kJumpSignBefore = 20.0f;

Prefab LapLevelPrefab(const CourseLevel& level);
Prefab RampLevelPrefab(const CourseLevel& level);
// The forty levels of "lap" or "ramp" from the resources; a faulty file spawns nothing (the
// fault is in the log).
std::vector<Prefab> CourseLevelPrefabs(std::string_view kind);

}  // namespace vd
