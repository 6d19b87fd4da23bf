#pragma once
// The player's car: a low-poly hatchback on the vehicle package, carrying every garage
// alternative as a hidden child (the stock item shown), its lamps, wipers, gauges, plates,
// mirror camera and driver's seat. Its CarParts component holds handles to all of them.
#include "controls/player_car_parts.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class World;

// "Car_0", tagged "Player", standing at position facing `heading` degrees about the vertical.
// Nothing is dressed from the stored selections yet: that is Modifiye's (level) or the
// garage's job.
GameObject* MakePlayerCar(World& world, const Vec3& position, float heading);

}  // namespace vd
