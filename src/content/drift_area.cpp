/*
 * Builds the drift map in one pass through BuildDriftArea: render settings and sun first, then
 * ground, paint, cones, tyre wall, masts and trees, most of it under one "Drift" root. What is
 * drawn and what is solid are largely separate: the ground is five drawn planes over one collider,
 * and each wall side is two merged meshes over one box. The helper lambdas turn plain coordinates
 * into objects, while MeshKit gathers repeated shapes into one mesh before they are drawn. The
 * point returned at the end lies inside the painted start box, so the two must move together.
 */
#include "content/drift_area.h"

#include <cmath>

#include "controls/player_car_parts.h"
#include "content/mesh_kit.h"
#include "content/props.h"
#include "content/scenery.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace vd {
namespace {

constexpr float kHalf = 100.0f;  // the pad is 200 m across
constexpr float kPi = 3.14159265f;

}  // namespace

Vec3 BuildDriftArea(World& w) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    // Linear fog is full at 380 m, and the ground's edge is at least 500 m from any point inside
    // the wall, so the edge never shows.
    env.fog = FogMode::Linear;
    env.fogStart = 80;
    env.fogEnd = 380;
    env.shadowDistance = 60;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({42, 30, 0});
    Light* l = sun->AddComponent<Light>();
    l->shadows = true;

    GameObject* root = w.CreateObject("Drift");
    // The pad and the grass ring meet edge to edge, so no ground pixel is drawn twice.
    const float pad = kHalf + 5, far = 600;
    auto grass = SceneryMaterial("DriftGrass", {0.4f, 0.55f, 0.3f});
    auto plane = Mesh::Plane(1, 1);
    // Takes two opposite corners. The plane is 1 by 1, so its scale is its size in metres:
    // grassWest runs from x -600 to -105, giving centre -352.5 and scale 495.
    auto ground = [&](const char* name, const std::shared_ptr<Material>& mat, float x0, float z0, float x1, float z1) {
        Draw(root, name, plane, mat, {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, {x1 - x0, 1, z1 - z0})
            ->GetComponent<MeshRenderer>()->castShadows = false;
    };
    ground("pad", SceneryMaterial("DriftAsphalt", {0.22f, 0.22f, 0.24f}, 0.2f), -pad, -pad, pad, pad);
    // West and east take the full depth; south and north fill only the width of the pad, so the
    // corners are not covered twice.
    ground("grassWest", grass, -far, -far, -pad, far);
    ground("grassEast", grass, pad, -far, far, far);
    ground("grassSouth", grass, -pad, -far, pad, -pad);
    ground("grassNorth", grass, -pad, pad, pad, far);
    GameObject* padGround = GameObject::Create("padGround", root);
    auto* gc = padGround->AddComponent<MeshCollider>();
    const float e = 600;
    gc->vertices = {{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}};
    // Both triangles wind so that the cross product of their first two edges points up (+Y). One
    // quad serves pad and grass alike, leaving no seam for a wheel to cross.
    gc->indices = {0, 2, 1, 0, 3, 2};

    // Painted drift circles and a start box, merged into one mesh.
    MeshKit paint;
    auto seg = Mesh::Box({0.25f, 0.01f, 1.6f});
    for (Vec2 c : {Vec2(-45, 40), Vec2(45, 40)}) {
        const float r = 18;
        // Every other one of 48 slots is painted: 24 dashes, 15 degrees or about 4.7 m apart, each
        // 1.6 m long.
        for (int i = 0; i < 48; i += 2) {
            float a = 2 * kPi * i / 48;
            // The yaw is negative because the angle runs from X towards Z, the opposite way to a
            // positive turn about Y. This keeps the long side of the dash on the tangent.
            paint.Add(*seg, Pose({c.x + std::cos(a) * r, 0.012f, c.y + std::sin(a) * r}, {0, -a * 180 / kPi, 0}));
        }
    }
    for (float x : {-3.0f, 3.0f}) paint.Add(Mesh::Box({0.2f, 0.01f, 8}), Pose({x, 0.012f, -70}));
    paint.Add(Mesh::Box({6.2f, 0.01f, 0.2f}), Pose({0, 0.012f, -66}));
    Draw(root, "paint", paint.Build(), SceneryMaterial("DriftPaint", {0.95f, 0.95f, 0.92f}), Vec3(0.0f))->GetComponent<MeshRenderer>()->castShadows = false;

    // Cone slaloms: shared meshes, each cone solid so a clipped cone is felt.
    auto cone = Mesh::Cone(0.22f, 0.72f, 10);
    auto coneMat = SceneryMaterial("ConeOrange", {1.0f, 0.42f, 0.05f});
    GameObject* cones = GameObject::Create("cones", root);
    auto addCone = [&](float x, float z) {
        GameObject* c = Draw(cones, "cone", cone, coneMat, {x, 0, z});
        c->SetTag("engel");
        auto* b = c->AddComponent<BoxCollider>();
        b->size = {0.4f, 0.72f, 0.4f};
        b->center = {0, 0.36f, 0};
    };
    for (int i = 0; i < 10; ++i) addCone(-30 + (i % 2) * 0.0f, -50 + i * 12.0f);
    // Alternate cones stand 2.5 m either side of x = 30, at 27.5 and 32.5, from z -50 to 40.
    for (int i = 0; i < 10; ++i) addCone(30 + ((i % 2) ? 2.5f : -2.5f), -50 + i * 10.0f);
    for (int i = 0; i < 12; ++i) addCone(-40 + i * 7.0f, 75);
    for (Vec2 c : {Vec2(-45, 40), Vec2(45, 40)}) addCone(c.x, c.y);

    // The tyre wall: stacks merged per side for drawing, one long solid box per side.
    // One short cylinder per stack of tyres, painted in runs of four, keeps the wall cheap to draw.
    auto tyre = Mesh::Cylinder(0.55f, 1.08f, 8);
    auto tyreMat = SceneryMaterial("WallTyre", {0.07f, 0.07f, 0.08f}, 0.1f);
    auto tyreWhite = SceneryMaterial("WallTyreWhite", {0.92f, 0.92f, 0.9f}, 0.1f);
    GameObject* wall = GameObject::Create("tyreWall", root);
    for (int side = 0; side < 4; ++side) {
        MeshKit black, white;
        // 200 / 1.1 is cut down to 181 stacks, centred from -99.45 to 98.55.
        int n = static_cast<int>(2 * kHalf / 1.1f);
        for (int i = 0; i < n; ++i) {
            float t = -kHalf + 0.55f + i * 1.1f;
            Vec3 p = side == 0 ? Vec3(t, 0, kHalf) : side == 1 ? Vec3(t, 0, -kHalf) : side == 2 ? Vec3(kHalf, 0, t) : Vec3(-kHalf, 0, t);
            (i / 4 % 2 ? white : black).Add(*tyre, Pose(p + Vec3(0, 0.54f, 0)));
        }
        GameObject* s = GameObject::Create("wallSide", wall);
        s->SetTag("engel");
        Draw(s, "tyres", black.Build(), tyreMat, Vec3(0.0f), Vec3(1.0f));
        Draw(s, "tyresWhite", white.Build(), tyreWhite, Vec3(0.0f));
        auto* b = s->AddComponent<BoxCollider>();
        // The extra 1.2 m carries each box 0.6 m past the corner at both ends, so neighbouring
        // sides overlap and leave no gap.
        b->size = side < 2 ? Vec3(2 * kHalf + 1.2f, 1.1f, 1.2f) : Vec3(1.2f, 1.1f, 2 * kHalf + 1.2f);
        b->center = (side == 0 ? Vec3(0, 0, kHalf) : side == 1 ? Vec3(0, 0, -kHalf) : side == 2 ? Vec3(kHalf, 0, 0) : Vec3(-kHalf, 0, 0)) +
                    Vec3(0, 0.55f, 0);
    }

    // Floodlight masts and trees beyond the wall give the eye something to judge speed by.
    auto mast = Mesh::Cylinder(0.2f, 14, 6);
    auto head = Mesh::Box({2.4f, 0.8f, 0.4f});
    TreeLook tree;
    MeshKit trees;
    tree.trunkRadius = 0.2f;
    tree.crownRadius = 1.8f;
    tree.crownHeight = 4.5f;
    // The meshes are built from the sizes in the look, so any size must be set before this point.
    tree.trunk = Mesh::Cylinder(tree.trunkRadius, tree.trunkHeight, 6);
    tree.crown = Mesh::Cone(tree.crownRadius, tree.crownHeight, 7);
    tree.trunkMaterial = SceneryMaterial("TreeTrunk", {0.38f, 0.27f, 0.18f});
    tree.crownMaterial = SceneryMaterial("TreeCrown", {0.2f, 0.45f, 0.22f});
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * i / 8 + 0.4f;
        Vec3 p(std::cos(a) * (kHalf + 8), 0, std::sin(a) * (kHalf + 8));
        Draw(root, "mast", mast, SceneryMaterial("MastGrey", {0.5f, 0.52f, 0.55f}, 0.4f), p + Vec3(0, 7, 0));
        Draw(root, "floodlight", head, SceneryMaterial("FloodGlow", {1.0f, 0.97f, 0.85f}, 0, MaterialKind::Emissive), p + Vec3(0, 14, 0));
    }
    std::uint32_t s = 777;
    // The fixed seed plants the same trees on every run. The unsigned product wraps by design, and
    // the top 24 bits divided by 2^24 give a float from 0 up to but not including 1.
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 90; ++i) {
        // Each tree takes three draws in a fixed order: angle, radius (120 to 210 m), size (0.8 to
        // 1.5). One more draw would move all the trees after it.
        float a = rnd() * 2 * kPi, r = kHalf + 20 + rnd() * 90;
        Vec3 p(std::cos(a) * r, 0, std::sin(a) * r);
        MakeTree(root, p, 0.8f + rnd() * 0.7f, tree, trees);
    }
    MakeSolids(root, "treeSolids", trees);
    return {0, 0.6f, -70};
}

}  // namespace vd
