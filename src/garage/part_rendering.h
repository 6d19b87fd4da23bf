#pragma once
// An item's picture drawn from the part itself: its meshes, in their own colours, seen from a
// three-quarter angle and shaded by one light, so each of twenty spoilers shows its own shape.
#include "platform/ui/sprites.h"

namespace vd {

class GameObject;

// yaw and pitch in degrees turn the part before it is seen from the front; nothing to draw
// (the stock "none" item) gives an empty sprite.
Sprite PartRendering(const GameObject& part, float yaw, float pitch, int size = 96);

}  // namespace vd
