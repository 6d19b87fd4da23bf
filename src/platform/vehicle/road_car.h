#pragma once
#include <string>

#include "platform/core/math.h"

namespace vd {

class GameObject;
class World;

// A plain road car: body and cabin colliders, a VehicleController with its default tuning,
// and one empty child per wheel ("Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR") for the
// renderer to hang wheel meshes on.
GameObject* MakeRoadCar(World& world, std::string name, const Vec3& position, float headingDegrees = 0);

}  // namespace vd
