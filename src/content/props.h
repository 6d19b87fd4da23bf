#pragma once
// Looks for parking props and the maps' street furniture: shared meshes and materials, so a
// level's many cones or a street's parked cars go down in a few instanced draws.
#include "platform/core/math.h"

namespace vd {

class GameObject;

// Installs the dresser that gives every parking prop (bay lines, cone, barrier, kerb, wall,
// pillar, parked car, pin, direction signs) its meshes. Call once when a renderer exists.
void InstallPropLooks();

// Colours parked and traffic cars are painted in.
inline constexpr int kCarPaletteSize = 8;

// A parked car's look (no collider) under parent, centred on the parent's origin at ground
// level; colour is taken modulo the palette.
void AddParkedCarLook(GameObject& parent, int colour, float groundOffset = 0.0f);

// A solid parked car for the maps: collider, tag "engel", standing on the ground at position.
GameObject* MakeParkedCar(GameObject* parent, const Vec3& position, float heading, int colour);

}  // namespace vd
