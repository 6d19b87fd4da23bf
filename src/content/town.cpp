#include "content/town.h"

#include <cmath>
#include <string>
#include <vector>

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

// Street centre lines. The four spawn points sit on them.
const float kAvenues[] = {-85, -10, 65, 140, 215, 290, 365, 440};  // running along Z
const float kStreets[] = {40, 115, 190, 290, 365};                 // running along X
constexpr float kRoadWidth = 12.0f;
constexpr float kKerbHeight = 0.15f;
// The asphalt reaches just past the outer streets; grass lies beyond.
constexpr float kMinX = -85 - 6, kMaxX = 440 + 6, kMinZ = 40 - 6, kMaxZ = 365 + 6;
constexpr float kFieldMinX = 490, kFieldMaxX = 690;
// The hedge round the map: past the field's trees to the east, a long run-off on the other sides.
constexpr float kBoundMinX = -240, kBoundMaxX = 860, kBoundMinZ = -120, kBoundMaxZ = 520;
constexpr float kHedgeHeight = 3.2f, kHedgeThickness = 3.0f;

GameObject* GroundQuad(GameObject* parent, const char* name, float x0, float z0, float x1, float z1, GroundKind kind) {
    GameObject* g = GameObject::Create(name, parent);
    auto* c = g->AddComponent<MeshCollider>();
    c->vertices = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    c->indices = {0, 2, 1, 0, 3, 2};
    c->groundKind = kind;
    c->friction = kind == GroundKind::OffRoad ? 0.75f : 1.0f;
    return g;
}

GameObject* Ramp(GameObject* parent, const Vec3& p, float yaw, const Vec3& size, const std::shared_ptr<Material>& mat) {
    auto mesh = Mesh::Wedge(size);
    GameObject* r = Draw(parent, "ramp", mesh, mat, p, Vec3(1.0f), yaw);
    auto* c = r->AddComponent<MeshCollider>();
    for (const MeshVertex& v : mesh->vertices) c->vertices.push_back(v.position);
    for (std::uint32_t i : mesh->indices) c->indices.push_back(static_cast<int>(i));
    return r;
}

// A few building shapes shared by the whole town; walls and window bands are separate meshes
// so the bands can share one glass material.
struct BuildingKind {
    Vec3 size;
    std::shared_ptr<Mesh> walls, windows;
};

std::vector<BuildingKind> BuildingKinds() {
    const Vec3 sizes[] = {{14, 9, 12}, {10, 15, 10}, {18, 6, 14}, {12, 24, 12}, {16, 12, 10}, {9, 7, 9}, {20, 33, 16}};
    std::vector<BuildingKind> out;
    for (const Vec3& s : sizes) {
        BuildingKind k{s, nullptr, nullptr};
        MeshKit walls, windows;
        walls.Add(Mesh::Box(s), Pose({0, s.y * 0.5f, 0}));
        walls.Add(Mesh::Box({s.x + 0.4f, 0.5f, s.z + 0.4f}), Pose({0, s.y + 0.25f, 0}));  // parapet
        walls.Add(Mesh::Box({2.5f, 1.4f, 2.5f}), Pose({s.x * 0.2f, s.y + 0.7f, -s.z * 0.15f}));  // roof plant
        const int floors = std::max(1, static_cast<int>((s.y - 1.5f) / 3.0f));
        for (int f = 0; f < floors; ++f) {
            float y = 2.0f + f * 3.0f;
            windows.Add(Mesh::Box({s.x * 0.86f, 1.3f, s.z + 0.06f}), Pose({0, y, 0}));
            windows.Add(Mesh::Box({s.x + 0.06f, 1.3f, s.z * 0.86f}), Pose({0, y, 0}));
        }
        k.walls = walls.Build();
        k.windows = windows.Build();
        out.push_back(k);
    }
    return out;
}

void AddSun(World& w, float fogEnd) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Linear;
    env.fogStart = 90;
    env.fogEnd = fogEnd;
    env.shadowDistance = 60;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({48, -35, 0});
    Light* l = sun->AddComponent<Light>();
    l->shadows = true;
    l->intensity = 1.05f;
}

}  // namespace

std::array<SpawnPoint, 4> BuildTown(World& w, TownFixtures* fixtures) {
    AddSun(w, 420);
    GameObject* root = w.CreateObject("FreeMap");
    Lcg rng{20261222u};

    auto grass = SceneryMaterial("TownGrass", {0.36f, 0.52f, 0.28f});
    auto asphalt = SceneryMaterial("Asphalt", {0.2f, 0.2f, 0.22f}, 0.15f);
    auto pavement = SceneryMaterial("Pavement", {0.66f, 0.64f, 0.6f});
    auto kerbMat = SceneryMaterial("KerbStone", {0.78f, 0.77f, 0.74f});
    auto paint = SceneryMaterial("RoadPaint", {0.95f, 0.95f, 0.9f});
    auto dirt = SceneryMaterial("Dirt", {0.55f, 0.43f, 0.3f});
    auto rampMat = SceneryMaterial("RampConcrete", {0.7f, 0.68f, 0.62f}, 0.2f);

    // Ground planes meet edge to edge instead of stacking: every pixel of ground is drawn
    // once, which is most of what a software renderer spends on a frame.
    auto unitPlane = Mesh::Plane(1, 1);
    auto unitBox = Mesh::Box({1, 1, 1});
    auto ground = [&](const char* name, const std::shared_ptr<Material>& mat, float x0, float z0, float x1, float z1) {
        Draw(root, name, unitPlane, mat, {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, {x1 - x0, 1, z1 - z0})
            ->GetComponent<MeshRenderer>()->castShadows = false;
    };
    const float far = 700;
    ground("townAsphalt", asphalt, kMinX, kMinZ, kMaxX, kMaxZ);
    ground("grassGap", grass, kMaxX, kMinZ, kFieldMinX, kMaxZ);
    ground("field", dirt, kFieldMinX, kMinZ, kFieldMaxX, kMaxZ);
    ground("grassWest", grass, kMinX - far, kMinZ - far, kMinX, kMaxZ + far);
    ground("grassEast", grass, kFieldMaxX, kMinZ - far, kFieldMaxX + far, kMaxZ + far);
    ground("grassSouth", grass, kMinX, kMinZ - far, kFieldMaxX, kMinZ);
    ground("grassNorth", grass, kMinX, kMaxZ, kFieldMaxX, kMaxZ + far);
    // Everything off the streets is rough going; the town's asphalt lies a hair above it, so
    // a wheel's ray meets the asphalt first where both are.
    GroundQuad(root, "townGround", kMinX, kMinZ, kMaxX, kMaxZ, GroundKind::Asphalt);
    GroundQuad(root, "roughGround", kMinX - far, kMinZ - far, kFieldMaxX + far, kMaxZ + far, GroundKind::OffRoad)
        ->transform().SetPosition({0, -0.002f, 0});

    // Streets are the asphalt between the blocks; only their dashes are drawn, merged per street.
    auto dash = Mesh::Box({0.15f, 0.01f, 3.0f});
    GameObject* roads = GameObject::Create("roads", root);
    for (float x : kAvenues) {
        MeshKit marks;
        for (float z = kMinZ + 4; z < kMaxZ - 4; z += 8) marks.Add(*dash, Pose({x, 0.006f, z}));
        if (fixtures) fixtures->avenues.insert(fixtures->avenues.end(), {{x, 0, kMinZ}, {x, 0, kMaxZ}});
        Draw(roads, "marks", marks.Build(), paint, Vec3(0.0f))->GetComponent<MeshRenderer>()->castShadows = false;
    }
    for (float z : kStreets) {
        MeshKit marks;
        for (float x = kMinX + 4; x < kMaxX - 4; x += 8) marks.Add(*dash, Pose({x, 0.006f, z}, {0, 90, 0}));
        Draw(roads, "marks", marks.Build(), paint, Vec3(0.0f))->GetComponent<MeshRenderer>()->castShadows = false;
    }

    // Blocks: a raised pavement slab (its edge is the kerb) with buildings, trees and lamps.
    const std::vector<BuildingKind> kinds = BuildingKinds();
    std::shared_ptr<Material> wallMats[] = {
        SceneryMaterial("WallCream", {0.86f, 0.8f, 0.66f}), SceneryMaterial("WallBrick", {0.66f, 0.33f, 0.24f}), SceneryMaterial("WallGrey", {0.6f, 0.62f, 0.64f}),
        SceneryMaterial("WallBlue", {0.45f, 0.56f, 0.7f}), SceneryMaterial("WallOchre", {0.8f, 0.6f, 0.3f}), SceneryMaterial("WallWhite", {0.92f, 0.92f, 0.9f}),
    };
    auto windowMat = SceneryMaterial("TownWindows", {0.16f, 0.22f, 0.3f}, 0.9f);
    TreeLook tree;
    tree.trunk = Mesh::Cylinder(tree.trunkRadius, tree.trunkHeight, 6);
    tree.crown = Mesh::Cone(tree.crownRadius, tree.crownHeight, 7);
    tree.trunkMaterial = SceneryMaterial("TreeTrunk", {0.38f, 0.27f, 0.18f});
    tree.crownMaterial = SceneryMaterial("TreeCrown", {0.2f, 0.45f, 0.22f});
    auto pole = Mesh::Cylinder(0.09f, 6.0f, 6);
    auto lampHead = Mesh::Box({0.35f, 0.15f, 1.1f});
    auto poleMat = SceneryMaterial("LampPole", {0.3f, 0.32f, 0.34f}, 0.5f);
    auto lampMat = SceneryMaterial("LampGlow", {1.0f, 0.92f, 0.7f}, 0, MaterialKind::Emissive);

    GameObject* blocks = GameObject::Create("blocks", root);
    int parkedColour = 0;
    const int nx = sizeof kAvenues / sizeof kAvenues[0], nz = sizeof kStreets / sizeof kStreets[0];
    for (int i = 0; i + 1 < nx; ++i) {
        for (int j = 0; j + 1 < nz; ++j) {
            const float x0 = kAvenues[i] + kRoadWidth * 0.5f, x1 = kAvenues[i + 1] - kRoadWidth * 0.5f;
            const float z0 = kStreets[j] + kRoadWidth * 0.5f, z1 = kStreets[j + 1] - kRoadWidth * 0.5f;
            const Vec3 centre((x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f);
            const Vec3 size(x1 - x0, kKerbHeight, z1 - z0);
            GameObject* block = GameObject::Create("block", blocks);
            MeshKit solids;  // the block's trees and lamp posts, one collider
            GameObject* slab = Draw(block, "pavement", unitBox, pavement, centre + Vec3(0, kKerbHeight * 0.5f, 0), size);
            slab->AddComponent<BoxCollider>();
            // Kerb stones ring the slab rather than lying under it.
            const float k = 0.3f, kh = kKerbHeight + 0.02f;
            for (float side : {-1.0f, 1.0f}) {
                Draw(block, "kerb", unitBox, kerbMat, centre + Vec3(0, kh * 0.5f, side * (size.z + k) * 0.5f), {size.x + 2 * k, kh, k});
                Draw(block, "kerb", unitBox, kerbMat, centre + Vec3(side * (size.x + k) * 0.5f, kh * 0.5f, 0), {k, kh, size.z});
            }

            // One block in the middle is a park: trees only.
            const bool park = i == 3 && j == 1;
            if (!park) {
                // Buildings in a ring set back 4 m from the kerb, facing the street.
                for (int side = 0; side < 4; ++side) {
                    const bool alongX = side % 2 == 0;
                    const float span = alongX ? size.x : size.z;
                    // The sides along Z start past the corner buildings of the sides along X.
                    float t = alongX ? 4.0f : 26.0f;
                    const float end = alongX ? span - 4.0f : span - 26.0f;
                    while (true) {
                        const BuildingKind& k = kinds[static_cast<int>(rng.Next() * kinds.size()) % kinds.size()];
                        float wdt = alongX ? k.size.x : k.size.z, dep = alongX ? k.size.z : k.size.x;
                        if (t + wdt > end) break;
                        float along = (alongX ? x0 : z0) + t + wdt * 0.5f;
                        float off = 4.0f + dep * 0.5f;
                        Vec3 p = side == 0 ? Vec3(along, kKerbHeight, z0 + off)
                               : side == 2 ? Vec3(along, kKerbHeight, z1 - off)
                               : side == 1 ? Vec3(x0 + off, kKerbHeight, along)
                                           : Vec3(x1 - off, kKerbHeight, along);
                        float yaw = alongX ? 0.0f : 90.0f;
                        auto mat = wallMats[static_cast<int>(rng.Next() * 6) % 6];
                        GameObject* b = Draw(block, "building", k.walls, mat, p, Vec3(1.0f), yaw);
                        auto* glass = Draw(b, "windows", k.windows, windowMat, Vec3(0.0f))->GetComponent<MeshRenderer>();
                        glass->castShadows = false;
                        if (fixtures) fixtures->windows.push_back(glass);
                        auto* c = b->AddComponent<BoxCollider>();
                        c->size = k.size;
                        c->center = {0, k.size.y * 0.5f, 0};
                        t += wdt + rng.Range(2.0f, 6.0f);
                    }
                }
            }
            // Street trees and lamps along the pavement edges facing the avenues.
            for (float z = z0 + 6; z < z1 - 4; z += park ? 7.0f : 14.0f) {
                for (float x : {x0 + 1.6f, x1 - 1.6f}) MakeTree(block, {x, kKerbHeight, z}, 1.0f, tree, solids);
            }
            if (park) {
                for (int n = 0; n < 30; ++n) {
                    Vec3 p(rng.Range(x0 + 6, x1 - 6), kKerbHeight, rng.Range(z0 + 6, z1 - 6));
                    MakeTree(block, p, rng.Range(0.8f, 1.4f), tree, solids);
                }
            }
            for (float x = x0 + 10; x < x1 - 5; x += 25) {
                for (float z : {z0 + 0.6f, z1 - 0.6f}) {
                    Draw(block, "lampPole", pole, poleMat, {x, kKerbHeight + 3.0f, z});
                    solids.Add(*pole, Pose({x, kKerbHeight + 3.0f, z}));
                    float toRoad = z < centre.z ? -0.5f : 0.5f;
                    Draw(block, "lampHead", lampHead, lampMat, {x, kKerbHeight + 6.0f, z + toRoad}, Vec3(1.0f), 0)
                        ->GetComponent<MeshRenderer>()->castShadows = false;
                    if (fixtures) fixtures->lamps.push_back({{x, kKerbHeight + 6.0f, z + toRoad}, {0, 0, toRoad * 2}});
                }
            }
            MakeSolids(block, "solids", solids);
            // Parked cars along the kerb of the street on the block's south side.
            if ((i + j) % 2 == 0) {
                for (float x = x0 + 8; x < x1 - 8; x += rng.Range(9.0f, 16.0f)) {
                    MakeParkedCar(block, {x, 0, z0 - 1.5f}, 90, parkedColour++);
                }
            }
        }
    }

    // The open field east of town: dirt tracks and ramps.
    GameObject* field = GameObject::Create("field", root);
    MeshKit fieldSolids;
    Ramp(field, {560, 0, 120}, 180, {8, 1.6f, 10}, rampMat);
    Ramp(field, {620, 0, 220}, 180, {8, 2.6f, 14}, rampMat);
    Ramp(field, {540, 0, 300}, 90, {8, 1.2f, 8}, rampMat);
    Ramp(field, {650, 0, 80}, -90, {10, 3.2f, 18}, rampMat);
    for (int n = 0; n < 60; ++n) {
        Vec3 p(rng.Range(kFieldMaxX + 10, kFieldMaxX + 120), 0, rng.Range(kMinZ - 40, kMaxZ + 40));
        MakeTree(field, p, rng.Range(0.9f, 1.6f), tree, fieldSolids);
    }
    MakeSolids(field, "solids", fieldSolids);
    // A kicker on a quiet street for the brave.
    Ramp(roads, {-10, 0, 330}, 0, {6, 0.8f, 6}, rampMat);

    // The edge of the map: a tall hedge on all four sides, far enough out that the town and the
    // field have room to run on, near enough that the fog still shows it.
    GameObject* hedge = GameObject::Create("boundary", root);
    MeshKit leaves;
    const float x0 = kBoundMinX, x1 = kBoundMaxX, z0 = kBoundMinZ, z1 = kBoundMaxZ, t = kHedgeThickness;
    struct Side {
        Vec3 from, to;
    };
    const Side sides[] = {{{x0, 0, z0}, {x1, 0, z0}}, {{x0, 0, z1}, {x1, 0, z1}}, {{x0, 0, z0}, {x0, 0, z1}}, {{x1, 0, z0}, {x1, 0, z1}}};
    for (const Side& side : sides) {
        const Vec3 run = side.to - side.from;
        const float length = glm::length(run) + t;
        const bool alongX = std::fabs(run.x) > std::fabs(run.z);
        // Bushes of uneven height, so the line does not read as a wall of paint.
        const int bushes = static_cast<int>(length / 8.0f);
        for (int b = 0; b < bushes; ++b) {
            float h = kHedgeHeight + rng.Range(-0.5f, 0.6f);
            Vec3 at = side.from - glm::normalize(run) * (t * 0.5f) + glm::normalize(run) * (length * (b + 0.5f) / bushes);
            Vec3 size = alongX ? Vec3(length / bushes + 0.2f, h, t) : Vec3(t, h, length / bushes + 0.2f);
            leaves.Add(Mesh::Box(size), Pose(at + Vec3(0, h * 0.5f, 0)));
        }
        GameObject* wall = GameObject::Create("hedge", hedge);
        wall->SetTag("engel");
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = alongX ? Vec3(length, kHedgeHeight, t) : Vec3(t, kHedgeHeight, length);
        box->center = (side.from + side.to) * 0.5f + Vec3(0, kHedgeHeight * 0.5f, 0);
    }
    Draw(hedge, "hedgeLeaves", leaves.Build(), SceneryMaterial("Hedge", {0.16f, 0.34f, 0.17f}), Vec3(0.0f));

    return {{
        {{-85, 0, 190}, 0, true},
        {{65, 0, 115}, 0, true},
        {{440, 0, 280}, 0, true},
        {{295, 0, 290}, -90, false},
    }};
}

// ---- The town's traffic ----

CityPlan TownTrafficPlan() {
    CityPlan plan;
    plan.name = "FreeMap";
    for (float x : kAvenues) {
        if (x != -10) plan.avenues.push_back({x, kRoadWidth, false});
    }
    for (float z : kStreets) plan.streets.push_back({z, kRoadWidth, false});
    return plan;
}

TownBounds TownAsphalt() { return {kMinX, kMaxX, kMinZ, kMaxZ}; }

}  // namespace vd
