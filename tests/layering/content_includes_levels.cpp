// A map builder using what the levels below it define: the build must accept it.
#include "levels/spawn_point.h"
#include "platform/core/math.h"

namespace vd {
SpawnPoint LayeringFixtureSpawn() { return SpawnPoint{Vec3{1.0f}, 90.0f, false}; }
}  // namespace vd
