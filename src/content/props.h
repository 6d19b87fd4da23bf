#pragma once
// Looks for parking props and the maps' street furniture: shared meshes and materials, so a
// level's many cones or a street's parked cars go down in a few instanced draws.
#include <memory>

#include "platform/core/math.h"

namespace vd {

class GameObject;
class Material;
class Mesh;
class MeshKit;

// Installs the dresser that gives every parking prop (the target spot, painted bays and arrows, cone, barrier, kerb, wall,
// pillar, parked car, pin, direction signs) its meshes. Call once when a renderer exists.
void InstallPropLooks();

// The outline of a target square of half width `half` under parent ("spotSquare", its lines
// "spotGlow"), on the world axes as the spot tests measure when worldAxes holds, else on the
// parent's; with overRoof, drawn again in that material just over a car's roof ("spotHalo").
GameObject* TargetSquare(GameObject& parent, float half, const std::shared_ptr<Material>& paint,
                         const std::shared_ptr<Material>& overRoof = nullptr, bool worldAxes = true);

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

// A tree's meshes (trunk: a cylinder centred on its middle; crown: a cone standing on its
// base) and sizes, shared by every tree of a map.
struct TreeLook {
    std::shared_ptr<Mesh> trunk, crown;
    std::shared_ptr<Material> trunkMaterial, crownMaterial;
    float trunkRadius = 0.18f, trunkHeight = 2.4f;
    float crownRadius = 1.6f, crownHeight = 4.2f;
    float crownBase = 1.8f;  // above the ground
};

// A tree standing at ground under parent, its crown scaled by crownScale. Its trunk and crown
// go into `solids` as they are drawn: trees are solid, so a car flying into one stops and the
// chase camera keeps out of the leaves.
GameObject* MakeTree(GameObject* parent, const Vec3& ground, float crownScale, const TreeLook& look, MeshKit& solids);

// The shapes gathered in `solids` (in parent's frame) as one static collider tagged "engel".
// A block's trees and posts as one triangle mesh cost the physics world next to nothing each
// step; hundreds of colliders of their own would double a headless run's time.
GameObject* MakeSolids(GameObject* parent, const char* name, MeshKit& solids);

}  // namespace vd
