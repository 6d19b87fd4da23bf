#pragma once
// A ring of low concrete walls round a square ground: the edge of a lot or a test pad. The
// solid part reaches well outwards behind the face the player sees, so no car at any speed
// passes through it in one physics step.
#include "platform/core/math.h"

namespace vd {

class World;

// Four walls, tagged "engel", their inner faces `half` metres from the origin.
void MakeEdgeWalls(World& world, float half, float height);

}  // namespace vd
