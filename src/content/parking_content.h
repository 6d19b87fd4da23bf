#pragma once
#include <functional>
#include <vector>

#include "content/level_data.h"
#include "platform/core/world.h"

namespace vd {

class GameObject;

// Gives a prop its looks; the scenes install one when they have a renderer. Headless runs and
// tests build colliders and zones only.
using PropDresser = std::function<void(GameObject& prop, const PlacedItem& item)>;
void SetPropDresser(PropDresser dresser);
// Dresses a prop with the installed dresser; nothing without one.
void DressProp(GameObject& prop, const PlacedItem& item);

// The content of a parking level as a template the spawner copies: the bay "finish", the
// obstacles tagged "engel", the pins with the level time, direction sign zones, and the reward.
Prefab ParkingLevelPrefab(const ParkingLevel& level);
// The forty levels from the resources; a level whose file is faulty gives an empty template,
// which spawns nothing (the fault is in the log).
std::vector<Prefab> ParkingLevelPrefabs();

// The size of an obstacle of the given type (length and height from the item where it sets them).
Vec3 ObstacleSize(const PlacedItem& item);

}  // namespace vd
