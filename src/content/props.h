#pragma once
// Looks for parking props and the maps' street furniture: shared meshes and materials, so a
// level's many cones or a street's parked cars go down in a few instanced draws.
#include <memory>

#include "platform/core/math.h"

namespace vd {

class GameObject;
class Material;
class Mesh;

// Installs the dresser that gives every parking prop (the target spot, painted bays and arrows, cone, barrier, kerb, wall,
// pillar, parked car, pin, direction signs) its meshes. Call once when a renderer exists.
void InstallPropLooks();

// Colours parked and traffic cars are painted in.
inline constexpr int kCarPaletteSize = 8;

// The parked cars' shared parts, for scenery that merges many cars into a few meshes.
std::shared_ptr<Material> ParkedCarPaint(int colour);  // modulo the palette
std::shared_ptr<Material> ParkedCarDark();             // windows and tyres
const std::shared_ptr<Mesh>& ParkedCarBody(int shape);
const std::shared_ptr<Mesh>& ParkedCarDarkParts(int shape);

// A parked car's look (no collider) under parent, centred on the parent's origin at ground
// level; colour is taken modulo the palette.
void AddParkedCarLook(GameObject& parent, int colour, float groundOffset = 0.0f, int shape = 0);

// A solid parked car for the maps: collider, tag "engel", standing on the ground at position.
// Shapes as in level files: sedan, hatchback, estate, van.
GameObject* MakeParkedCar(GameObject* parent, const Vec3& position, float heading, int colour, int shape = 0);

}  // namespace vd
