/*
 * Turns a JSON town description into scene objects and, separately, into traffic. ParseTown reads
 * the text into a TownLayout, recording faults as it goes and refusing the result at the end if
 * there were any; LoadTown falls back to a default layout without roads. BuildTown then hands one
 * TownBuild through ground, road marks, blocks, ramps and hedge in that order. The later steps
 * draw from the single random stream it carries, so an extra draw in one step moves what the
 * following steps place. AddTownTraffic works from the same layout but needs nothing that
 * BuildTown made.
 */
#include "content/town.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/checked_json.h"
#include "content/city.h"
#include "controls/player_car_parts.h"
#include "content/mesh_kit.h"
#include "content/props.h"
#include "content/scenery.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace vd {
namespace {

// Top of the pavement slab. Buildings, trees and lamp poles on a block take this as their base
// height, so changing it moves them together.
constexpr float kKerbHeight = 0.15f;
// The hedge colliders are exactly this tall, while the drawn bushes vary around it.
constexpr float kHedgeHeight = 3.2f, kHedgeThickness = 3.0f;
using json = nlohmann::json;

// The asphalt reaches just past the outer roads; grass lies beyond.
struct Asphalt {
    float minX, maxX, minZ, maxZ;
};
// Relies on both lists being in ascending order, since only the first and last lines are read.
// Avenues from -60 to 60 with a 12 m road give x from -66 to 66. If either list is empty the area
// collapses to zero size at the origin.
Asphalt AsphaltOf(const TownLayout& t) {
    const float e = t.roadWidth * 0.5f;
    if (t.avenues.empty() || t.streets.empty()) return {0, 0, 0, 0};
    return {t.avenues.front() - e, t.avenues.back() + e, t.streets.front() - e, t.streets.back() + e};
}

// Makes a collider only; what is seen of the ground is drawn separately by AddGround. Callers pass
// x0 < x1 and z0 < z1: with that order the triangles are wound so that their edges' cross product
// points up, and swapping one pair would turn it down.
GameObject* GroundQuad(GameObject* parent, const char* name, float x0, float z0, float x1, float z1, GroundKind kind) {
    GameObject* g = GameObject::Create(name, parent);
    auto* c = g->AddComponent<MeshCollider>();
    c->vertices = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    c->indices = {0, 2, 1, 0, 3, 2};
    c->groundKind = kind;
    c->friction = kind == GroundKind::OffRoad ? 0.75f : 1.0f;
    return g;
}

// Uses one wedge mesh for both drawing and collision, so the wheels meet the surface that is seen.
// The vertices are copied as the mesh has them, and the drawn object supplies position and yaw.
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

// Builds each shape standing on y = 0, so a building is placed by the height of its base.
// BlockLooks calls this once, and the buildings then share these meshes.
std::vector<BuildingKind> BuildingKinds() {
    const Vec3 sizes[] = {{14, 9, 12}, {10, 15, 10}, {18, 6, 14}, {12, 24, 12}, {16, 12, 10}, {9, 7, 9}, {20, 33, 16}};
    std::vector<BuildingKind> out;
    for (const Vec3& s : sizes) {
        BuildingKind k{s, nullptr, nullptr};
        MeshKit walls, windows;
        // Lifted by half the height because the box is centred on its own origin.
        walls.Add(Mesh::Box(s), Pose({0, s.y * 0.5f, 0}));
        walls.Add(Mesh::Box({s.x + 0.4f, 0.5f, s.z + 0.4f}), Pose({0, s.y + 0.25f, 0}));  // parapet
        walls.Add(Mesh::Box({2.5f, 1.4f, 2.5f}), Pose({s.x * 0.2f, s.y + 0.7f, -s.z * 0.15f}));  // roof plant
        // One window band per 3 m storey, leaving 1.5 m for the top, and at least one. A 9 m
        // building gives 7.5 / 3 = 2.5, so two bands at 2 m and 5 m; the 33 m one gets ten, the
        // highest at 29 m.
        const int floors = std::max(1, static_cast<int>((s.y - 1.5f) / 3.0f));
        for (int f = 0; f < floors; ++f) {
            float y = 2.0f + f * 3.0f;
            // Two crossed boxes make the band on all four walls. Each runs right through the
            // building and sticks out 3 cm at either end, enough to show in front of the wall,
            // while the 0.86 keeps glass away from the corners.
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

// What the parts of the town share while it is built.
struct TownBuild {
    // Held by reference, so the layout must outlive the build.
    const TownLayout& town;
    // May be null when the caller does not want the fittings; each use tests it first.
    TownFixtures* fixtures;
    GameObject* root;
    // Seeded from the layout, so the same file gives the same town.
    Lcg rng;
    Asphalt asphalt;
    // Meshes of size one that are stretched by the object's scale, which lets ground strips,
    // pavements and kerbs of different sizes share them.
    std::shared_ptr<Mesh> unitPlane = Mesh::Plane(1, 1), unitBox = Mesh::Box({1, 1, 1});
    TreeLook tree;
};

// Ground planes meet edge to edge instead of stacking: every pixel of ground is drawn once,
// which is most of what a software renderer spends on a frame.
void AddGround(TownBuild& b) {
    auto grass = SceneryMaterial("TownGrass", {0.36f, 0.52f, 0.28f});
    auto asphalt = SceneryMaterial("Asphalt", {0.2f, 0.2f, 0.22f}, 0.15f);
    auto dirt = SceneryMaterial("Dirt", {0.55f, 0.43f, 0.3f});
    // Stretches the unit plane over a rectangle: its middle becomes the position and its extent
    // the scale. From x = -66 to 66 that is position 0 and scale 132.
    auto ground = [&](const char* name, const std::shared_ptr<Material>& mat, float x0, float z0, float x1, float z1) {
        Draw(b.root, name, b.unitPlane, mat, {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, {x1 - x0, 1, z1 - z0})
            ->GetComponent<MeshRenderer>()->castShadows = false;
    };
    const Asphalt& a = b.asphalt;
    const float fieldMin = b.town.fieldFrom, fieldMax = b.town.fieldTo;
    // How far the grass runs on past roads and field, well beyond the 420 m at which the fog set
    // by BuildTown is complete.
    const float far = 700;
    ground("townAsphalt", asphalt, a.minX, a.minZ, a.maxX, a.maxZ);
    // Fills whatever lies between the asphalt's east edge and the field. When the two touch, the
    // strip has no width.
    ground("grassGap", grass, a.maxX, a.minZ, fieldMin, a.maxZ);
    ground("field", dirt, fieldMin, a.minZ, fieldMax, a.maxZ);
    // The west and east strips take the full depth including the far margin, so the south and
    // north strips span only from the asphalt's west edge to the field's east edge. Widening those
    // two would draw the corners twice.
    ground("grassWest", grass, a.minX - far, a.minZ - far, a.minX, a.maxZ + far);
    ground("grassEast", grass, fieldMax, a.minZ - far, fieldMax + far, a.maxZ + far);
    ground("grassSouth", grass, a.minX, a.minZ - far, fieldMax, a.minZ);
    ground("grassNorth", grass, a.minX, a.maxZ, fieldMax, a.maxZ + far);
    // Everything off the streets is rough going; the town's asphalt lies a hair above it, so
    // a wheel's ray meets the asphalt first where both are.
    GroundQuad(b.root, "townGround", a.minX, a.minZ, a.maxX, a.maxZ, GroundKind::Asphalt);
    // One quad lies under the whole map, so the dirt field and the grass need no colliders of
    // their own.
    GroundQuad(b.root, "roughGround", a.minX - far, a.minZ - far, fieldMax + far, a.maxZ + far, GroundKind::OffRoad)
        ->transform().SetPosition({0, -0.002f, 0});
}

// Streets are the asphalt between the blocks; only their dashes are drawn, merged per street.
GameObject* AddRoadMarks(TownBuild& b) {
    auto paint = SceneryMaterial("RoadPaint", {0.95f, 0.95f, 0.9f});
    auto dash = Mesh::Box({0.15f, 0.01f, 3.0f});
    const Asphalt& a = b.asphalt;
    GameObject* roads = GameObject::Create("roads", b.root);
    for (float x : b.town.avenues) {
        MeshKit marks;
        // Dashes are 3 m long and start every 8 m, with their centres kept at least 4 m inside the
        // asphalt. From -66 to 66 that makes 16, centred from -62 to 58. At 0.006 m up, the 1 cm
        // thick box has its underside 1 mm above the ground plane, so the two surfaces do not
        // coincide.
        for (float z = a.minZ + 4; z < a.maxZ - 4; z += 8) marks.Add(*dash, Pose({x, 0.006f, z}));
        // Both ends go in together, since the list is read as pairs.
        if (b.fixtures) b.fixtures->avenues.insert(b.fixtures->avenues.end(), {{x, 0, a.minZ}, {x, 0, a.maxZ}});
        Draw(roads, "marks", marks.Build(), paint, Vec3(0.0f))->GetComponent<MeshRenderer>()->castShadows = false;
    }
    for (float z : b.town.streets) {
        MeshKit marks;
        // The dash mesh is long in z, so it is turned by 90 degrees to lie along a street.
        for (float x = a.minX + 4; x < a.maxX - 4; x += 8) marks.Add(*dash, Pose({x, 0.006f, z}, {0, 90, 0}));
        Draw(roads, "marks", marks.Build(), paint, Vec3(0.0f))->GetComponent<MeshRenderer>()->castShadows = false;
    }
    // Handed back so that AddRamps can hang the street ramps under the same object.
    return roads;
}

// AddBlocks makes one of these and passes it to each block, so meshes and materials are shared
// rather than built again per block.
struct BlockLooks {
    std::vector<BuildingKind> kinds = BuildingKinds();
    std::shared_ptr<Material> pavement = SceneryMaterial("Pavement", {0.66f, 0.64f, 0.6f});
    std::shared_ptr<Material> kerb = SceneryMaterial("KerbStone", {0.78f, 0.77f, 0.74f});
    // AddBuildings picks from this with the number 6 written out, so a change in the number of
    // colours must be made there as well.
    std::shared_ptr<Material> walls[6] = {
        SceneryMaterial("WallCream", {0.86f, 0.8f, 0.66f}), SceneryMaterial("WallBrick", {0.66f, 0.33f, 0.24f}), SceneryMaterial("WallGrey", {0.6f, 0.62f, 0.64f}),
        SceneryMaterial("WallBlue", {0.45f, 0.56f, 0.7f}), SceneryMaterial("WallOchre", {0.8f, 0.6f, 0.3f}), SceneryMaterial("WallWhite", {0.92f, 0.92f, 0.9f}),
    };
    std::shared_ptr<Material> windows = SceneryMaterial("TownWindows", {0.16f, 0.22f, 0.3f}, 0.9f);
    std::shared_ptr<Mesh> pole = Mesh::Cylinder(0.09f, 6.0f, 6);
    std::shared_ptr<Mesh> lampHead = Mesh::Box({0.35f, 0.15f, 1.1f});
    std::shared_ptr<Material> poleMat = SceneryMaterial("LampPole", {0.3f, 0.32f, 0.34f}, 0.5f);
    std::shared_ptr<Material> lampMat = SceneryMaterial("LampGlow", {1.0f, 0.92f, 0.7f}, 0, MaterialKind::Emissive);
};

// Buildings in a ring set back 4 m from the kerb, facing the street.
void AddBuildings(TownBuild& b, const BlockLooks& looks, GameObject* block, float x0, float z0, const Vec3& size) {
    const float x1 = x0 + size.x, z1 = z0 + size.z;
    // Sides 0 and 2 are the south and north edges, running along X; sides 1 and 3 are the west and
    // east edges, running along Z.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side % 2 == 0;
        const float span = alongX ? size.x : size.z;
        // The sides along Z start past the corner buildings of the sides along X.
        float t = alongX ? 4.0f : 26.0f;
        // On the X sides the deepest kind is 16 m, so with the 4 m setback those buildings reach
        // 20 m in, short of the 26 m where the Z sides begin. On a block 40 m deep the Z sides
        // would end at 14, before their start, and so stay empty.
        const float end = alongX ? span - 4.0f : span - 26.0f;
        while (true) {
            // The remainder keeps the index inside the list even if the product comes out equal to
            // its size.
            const BuildingKind& k = looks.kinds[static_cast<int>(b.rng.Next() * looks.kinds.size()) % looks.kinds.size()];
            float wdt = alongX ? k.size.x : k.size.z, dep = alongX ? k.size.z : k.size.x;
            // The row ends at the first kind that does not fit, without trying a narrower one. On
            // a 60 m side along X the end is 56, so at t = 45 a 12 m building would reach 57 and
            // closes the row.
            if (t + wdt > end) break;
            float along = (alongX ? x0 : z0) + t + wdt * 0.5f;
            float off = 4.0f + dep * 0.5f;
            Vec3 p = side == 0 ? Vec3(along, kKerbHeight, z0 + off)
                   : side == 2 ? Vec3(along, kKerbHeight, z1 - off)
                   : side == 1 ? Vec3(x0 + off, kKerbHeight, along)
                               : Vec3(x1 - off, kKerbHeight, along);
            float yaw = alongX ? 0.0f : 90.0f;
            auto mat = looks.walls[static_cast<int>(b.rng.Next() * 6) % 6];
            GameObject* o = Draw(block, "building", k.walls, mat, p, Vec3(1.0f), yaw);
            // Drawn as a child at zero offset, so the glass follows the building's position and
            // turn.
            auto* glass = Draw(o, "windows", k.windows, looks.windows, Vec3(0.0f))->GetComponent<MeshRenderer>();
            // The bands stand out only 3 cm, so the walls' own shadow already covers them.
            glass->castShadows = false;
            if (b.fixtures) b.fixtures->windows.push_back(glass);
            auto* c = o->AddComponent<BoxCollider>();
            // Covers the main box only; the parapet and roof plant are drawn but not solid.
            c->size = k.size;
            c->center = {0, k.size.y * 0.5f, 0};
            t += wdt + b.rng.Range(2.0f, 6.0f);
        }
    }
}

// One block: a raised pavement slab (its edge is the kerb) with buildings, trees and lamps, or
// trees only in the park; parked cars along the kerb of the street on its south side.
void AddBlock(TownBuild& b, const BlockLooks& looks, GameObject* blocks, int i, int j, int& parkedColour) {
    const TownLayout& t = b.town;
    const std::size_t ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
    // Reads the lines at i + 1 and j + 1, so i and j must stop one short of the last line, as the
    // loops in AddBlocks do. Avenues at 0 and 60 with a 12 m road leave a block from 6 to 54.
    const float x0 = t.avenues[ui] + t.roadWidth * 0.5f, x1 = t.avenues[ui + 1] - t.roadWidth * 0.5f;
    const float z0 = t.streets[uj] + t.roadWidth * 0.5f, z1 = t.streets[uj + 1] - t.roadWidth * 0.5f;
    const Vec3 centre((x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f);
    const Vec3 size(x1 - x0, kKerbHeight, z1 - z0);
    GameObject* block = GameObject::Create("block", blocks);
    MeshKit solids;  // the block's trees and lamp posts, one collider
    GameObject* slab = Draw(block, "pavement", b.unitBox, looks.pavement, centre + Vec3(0, kKerbHeight * 0.5f, 0), size);
    slab->AddComponent<BoxCollider>();
    // Kerb stones ring the slab rather than lying under it.
    const float k = 0.3f, kh = kKerbHeight + 0.02f;
    // The pieces along X are longer by two kerb widths and so fill the corners; those along Z fit
    // between them. They stand 2 cm above the pavement and are drawn only, without colliders.
    for (float side : {-1.0f, 1.0f}) {
        Draw(block, "kerb", b.unitBox, looks.kerb, centre + Vec3(0, kh * 0.5f, side * (size.z + k) * 0.5f), {size.x + 2 * k, kh, k});
        Draw(block, "kerb", b.unitBox, looks.kerb, centre + Vec3(side * (size.x + k) * 0.5f, kh * 0.5f, 0), {k, kh, size.z});
    }
    // A layout without a park keeps -1 for both numbers, which no block index equals.
    const bool park = i == t.parkAvenue && j == t.parkStreet;
    if (!park) AddBuildings(b, looks, block, x0, z0, size);
    // Street trees and lamps along the pavement edges facing the avenues.
    for (float z = z0 + 6; z < z1 - 4; z += park ? 7.0f : 14.0f) {
        // The trees stand 1.6 m in from the kerb, in front of the buildings' 4 m setback. In the
        // park they come twice as often, every 7 m instead of 14.
        for (float x : {x0 + 1.6f, x1 - 1.6f}) MakeTree(block, {x, kKerbHeight, z}, 1.0f, b.tree, solids);
    }
    if (park) {
        for (int n = 0; n < 30; ++n) {
            Vec3 p(b.rng.Range(x0 + 6, x1 - 6), kKerbHeight, b.rng.Range(z0 + 6, z1 - 6));
            MakeTree(block, p, b.rng.Range(0.8f, 1.4f), b.tree, solids);
        }
    }
    // Lamps stand in pairs on the two edges that face the streets, every 25 m. A 48 m block has
    // them 10 m and 35 m in, so two pairs; the next would be at 60 m, past its end.
    for (float x = x0 + 10; x < x1 - 5; x += 25) {
        for (float z : {z0 + 0.6f, z1 - 0.6f}) {
            Draw(block, "lampPole", looks.pole, looks.poleMat, {x, kKerbHeight + 3.0f, z});
            solids.Add(*looks.pole, Pose({x, kKerbHeight + 3.0f, z}));
            // Lamps on the south edge lean south and those on the north edge lean north, so each
            // head hangs half a metre towards its own street. Doubled, the same value becomes the
            // unit direction stored in the fixtures.
            float toRoad = z < centre.z ? -0.5f : 0.5f;
            Draw(block, "lampHead", looks.lampHead, looks.lampMat, {x, kKerbHeight + 6.0f, z + toRoad}, Vec3(1.0f), 0)
                ->GetComponent<MeshRenderer>()->castShadows = false;
            if (b.fixtures) b.fixtures->lamps.push_back({{x, kKerbHeight + 6.0f, z + toRoad}, {0, 0, toRoad * 2}});
        }
    }
    // Must follow the loops above: a tree or pole added to the kit later would be missing from the
    // block's collider.
    MakeSolids(block, "solids", solids);
    // Cars stand beside alternate blocks in a chessboard pattern. They are at road level, 1.5 m
    // out from the south kerb, and the running colour number carries on from block to block.
    if ((i + j) % 2 == 0) {
        for (float x = x0 + 8; x < x1 - 8; x += b.rng.Range(9.0f, 16.0f)) MakeParkedCar(block, {x, 0, z0 - 1.5f}, 90, parkedColour++);
    }
}

void AddBlocks(TownBuild& b) {
    const BlockLooks looks;
    GameObject* blocks = GameObject::Create("blocks", b.root);
    int parkedColour = 0;
    const int nx = static_cast<int>(b.town.avenues.size()), nz = static_cast<int>(b.town.streets.size());
    // A block lies between each pair of neighbouring lines, so 4 avenues and 3 streets make 3 x 2
    // = 6. Writing i + 1 < nx also copes with an empty list, where nx - 1 would be negative. The
    // visiting order decides which random numbers a block receives.
    for (int i = 0; i + 1 < nx; ++i) {
        for (int j = 0; j + 1 < nz; ++j) AddBlock(b, looks, blocks, i, j, parkedColour);
    }
}

// The open field east of town, its ramps and the trees past it; then the ramps on the streets.
void AddRamps(TownBuild& b, GameObject* roads) {
    auto rampMat = SceneryMaterial("RampConcrete", {0.7f, 0.68f, 0.62f}, 0.2f);
    GameObject* field = GameObject::Create("field", b.root);
    MeshKit fieldSolids;
    // The ramps are walked twice so that each hangs under the right parent: field ramps here,
    // street ramps under the roads object below.
    for (const TownRamp& r : b.town.ramps) {
        if (!r.onStreet) Ramp(field, r.at, r.yaw, r.size, rampMat);
    }
    const Asphalt& a = b.asphalt;
    // Scatters trees from 10 to 120 m east of the field, reaching 40 m past the asphalt to north
    // and south.
    for (int n = 0; n < 60; ++n) {
        Vec3 p(b.rng.Range(b.town.fieldTo + 10, b.town.fieldTo + 120), 0, b.rng.Range(a.minZ - 40, a.maxZ + 40));
        MakeTree(field, p, b.rng.Range(0.9f, 1.6f), b.tree, fieldSolids);
    }
    MakeSolids(field, "solids", fieldSolids);
    for (const TownRamp& r : b.town.ramps) {
        if (r.onStreet) Ramp(roads, r.at, r.yaw, r.size, rampMat);
    }
}

// The edge of the map: a tall hedge on all four sides, far enough out that the town and the
// field have room to run on, near enough that the fog still shows it.
void AddHedge(TownBuild& b) {
    GameObject* hedge = GameObject::Create("boundary", b.root);
    MeshKit leaves;
    const TownLayout& t = b.town;
    const float x0 = t.boundMinX, x1 = t.boundMaxX, z0 = t.boundMinZ, z1 = t.boundMaxZ, th = kHedgeThickness;
    struct Side {
        Vec3 from, to;
    };
    const Side sides[] = {{{x0, 0, z0}, {x1, 0, z0}}, {{x0, 0, z1}, {x1, 0, z1}}, {{x0, 0, z0}, {x0, 0, z1}}, {{x1, 0, z0}, {x1, 0, z1}}};
    for (const Side& side : sides) {
        const Vec3 run = side.to - side.from;
        // Adding the thickness carries each side half of it past both corners, so neighbouring
        // sides overlap and leave no notch.
        const float length = glm::length(run) + th;
        const bool alongX = std::fabs(run.x) > std::fabs(run.z);
        // Bushes of uneven height, so the line does not read as a wall of paint.
        const int bushes = static_cast<int>(length / 8.0f);
        // A bound of -100 to 100 gives a length of 203 and 25 bushes of 8.12 m. ParseTown keeps
        // the bounds at least 50 m apart, so a parsed layout has no side with zero bushes to
        // divide by.
        for (int n = 0; n < bushes; ++n) {
            float h = kHedgeHeight + b.rng.Range(-0.5f, 0.6f);
            // Steps back half a thickness from the corner, then on to the middle of the bush's
            // share: for the 203 m side the first centre is 4.06 - 1.5 = 2.56 m along.
            Vec3 at = side.from - glm::normalize(run) * (th * 0.5f) + glm::normalize(run) * (length * (n + 0.5f) / bushes);
            // The extra 0.2 m makes neighbouring bushes overlap, so no gap shows between them.
            Vec3 size = alongX ? Vec3(length / bushes + 0.2f, h, th) : Vec3(th, h, length / bushes + 0.2f);
            leaves.Add(Mesh::Box(size), Pose(at + Vec3(0, h * 0.5f, 0)));
        }
        GameObject* wall = GameObject::Create("hedge", hedge);
        wall->SetTag("engel");
        auto* box = wall->AddComponent<BoxCollider>();
        // One plain box per side at the nominal height, so what a car hits does not depend on the
        // random bushes.
        box->size = alongX ? Vec3(length, kHedgeHeight, th) : Vec3(th, kHedgeHeight, length);
        box->center = (side.from + side.to) * 0.5f + Vec3(0, kHedgeHeight * 0.5f, 0);
    }
    Draw(hedge, "hedgeLeaves", leaves.Build(), SceneryMaterial("Hedge", {0.16f, 0.34f, 0.17f}), Vec3(0.0f));
}

// Centre lines in order, at least `room` apart, each inside the hedge.
std::vector<float> Lines(CheckedJson& in, const json& root, const char* key, float room, float lo, float hi) {
    // A missing key is no fault and gives an empty list. Faults are noted in the reader and the
    // loop carries on; ParseTown decides at the end.
    std::vector<float> out;
    auto it = root.find(key);
    if (it == root.end()) return out;
    if (!it->is_array()) {
        in.Fail(std::string("town.") + key + " is not a list");
        return out;
    }
    for (const json& v : *it) {
        // The bare number is wrapped in a small object because the reader looks values up by key.
        out.push_back(in.Number(json{{"at", v}}, "at", 0, lo, hi, std::string("town.") + key));
        // Testing the signed difference catches both crowding and wrong order. With a 12 m road
        // the room is 52, so 0 then 52 passes, while 0 then 50 and 52 then 0 both fail.
        if (out.size() > 1 && out.back() - out[out.size() - 2] < room) {
            in.Fail(std::string("town.") + key + " must run in order with blocks between them");
        }
    }
    return out;
}

}  // namespace

std::optional<TownLayout> ParseTown(std::string_view text, std::string* error) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into an error message.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CheckedJson in(error);
    TownLayout t;
    const json bounds = root.value("bounds", json::object());
    // Each minimum is read before its maximum, because the maximum's lower limit is that minimum
    // plus 50.
    t.boundMinX = in.Number(bounds, "minX", t.boundMinX, -5000, 5000, "town.bounds");
    t.boundMaxX = in.Number(bounds, "maxX", t.boundMaxX, t.boundMinX + 50, 5000, "town.bounds");
    t.boundMinZ = in.Number(bounds, "minZ", t.boundMinZ, -5000, 5000, "town.bounds");
    t.boundMaxZ = in.Number(bounds, "maxZ", t.boundMaxZ, t.boundMinZ + 50, 5000, "town.bounds");
    t.seed = static_cast<unsigned>(in.Number(root, "seed", 1, 0, 4294967295.0f, "town"));
    t.roadWidth = in.Number(root, "roadWidth", t.roadWidth, 8, 20, "town");
    // Blocks need room for their kerbs and buildings: 40 m between the kerbs at least.
    const float room = t.roadWidth + 40;
    // Road centre lines stay 20 m inside the hedge, so bounds and road width have to be read
    // before these.
    t.avenues = Lines(in, root, "avenues", room, t.boundMinX + 20, t.boundMaxX - 20);
    t.streets = Lines(in, root, "streets", room, t.boundMinZ + 20, t.boundMaxZ - 20);
    // No spacing is asked for here, only ascending order. The numbers must repeat the avenues' own
    // values, since TownTrafficPlan matches them exactly.
    t.quietAvenues = Lines(in, root, "quietAvenues", 0, t.boundMinX, t.boundMaxX);
    if (auto park = root.find("park"); park != root.end()) {
        if (!park->is_array() || park->size() != 2) in.Fail("town.park is not a block's two numbers");
        else {
            t.parkAvenue = static_cast<int>(in.Number(json{{"a", (*park)[0]}}, "a", -1, 0, 20, "town.park"));
            t.parkStreet = static_cast<int>(in.Number(json{{"s", (*park)[1]}}, "s", -1, 0, 20, "town.park"));
        }
    }
    const json field = root.value("field", json::object());
    // The field may begin no further west than the outer avenue's east kerb, so this has to wait
    // until the avenues are known.
    const float east = t.avenues.empty() ? t.boundMinX : t.avenues.back() + t.roadWidth * 0.5f;
    t.fieldFrom = in.Number(field, "from", east, east, t.boundMaxX, "town.field");
    t.fieldTo = in.Number(field, "to", t.fieldFrom, t.fieldFrom, t.boundMaxX, "town.field");
    for (const json& r : root.value("ramps", json::array())) {
        TownRamp ramp;
        ramp.at = in.Point(r, "at", ramp.at, -5000, 5000, "town.ramps");
        ramp.yaw = in.Number(r, "yaw", 0, -360, 360, "town.ramps");
        ramp.size = in.Point(r, "size", ramp.size, 0.3f, 40, "town.ramps");
        ramp.onStreet = in.Flag(r, "onStreet", false, "town.ramps");
        t.ramps.push_back(ramp);
    }
    const json spawns = root.value("spawns", json::array());
    if (!spawns.is_array() || spawns.size() != 4) in.Fail("town.spawns must list four points");
    // A wrong count has been noted but does not stop the reading, so the size test is still needed
    // to keep a short list from being read past its end.
    for (std::size_t k = 0; k < 4 && spawns.is_array() && k < spawns.size(); ++k) {
        const json& p = spawns[k];
        // One pair of limits serves the whole point, so it spans the wider reach of the two axes.
        const float lo = std::min(t.boundMinX, t.boundMinZ), hi = std::max(t.boundMaxX, t.boundMaxZ);
        t.spawns[k] = {in.Point(p, "at", Vec3(0.0f), lo, hi, "town.spawns"), in.Number(p, "heading", 0, -360, 360, "town.spawns"),
                       !in.Flag(p, "turn", false, "town.spawns")};
    }
    // The single gate for the faults noted above; a partly filled layout is not handed out.
    if (!in.ok()) return std::nullopt;
    return t;
}

TownLayout LoadTown() {
    std::optional<std::string> text = TextResources::Load("maps/FreeMap");
    // Stands as the reason when there is no text at all; otherwise ParseTown replaces it with the
    // fault it finds.
    std::string error = "cannot be read";
    std::optional<TownLayout> town = text ? ParseTown(*text, &error) : std::nullopt;
    if (town) return *town;
    Log::Error("Town maps/FreeMap.json: " + error + "; the map opens as an empty field");
    return TownLayout{};
}

// The loaded layout is a temporary that lives until the inner call returns, which is long enough
// for the reference TownBuild keeps.
std::array<SpawnPoint, 4> BuildTown(World& w, TownFixtures* fixtures) { return BuildTown(w, LoadTown(), fixtures); }

std::array<SpawnPoint, 4> BuildTown(World& w, const TownLayout& town, TownFixtures* fixtures) {
    AddSun(w, 420);
    TownBuild b{town, fixtures, w.CreateObject("FreeMap"), Lcg{town.seed}, AsphaltOf(town)};
    // The tree meshes and materials have to be filled in before AddBlocks, the first step that
    // plants any. The sizes come from TreeLook's own defaults.
    b.tree.trunk = Mesh::Cylinder(b.tree.trunkRadius, b.tree.trunkHeight, 6);
    b.tree.crown = Mesh::Cone(b.tree.crownRadius, b.tree.crownHeight, 7);
    b.tree.trunkMaterial = SceneryMaterial("TreeTrunk", {0.38f, 0.27f, 0.18f});
    b.tree.crownMaterial = SceneryMaterial("TreeCrown", {0.2f, 0.45f, 0.22f});
    AddGround(b);
    GameObject* roads = AddRoadMarks(b);
    AddBlocks(b);
    AddRamps(b, roads);
    AddHedge(b);
    return town.spawns;
}

// ---- The town's traffic ----

CityPlan TownTrafficPlan(const TownLayout& town) {
    CityPlan plan;
    plan.name = "FreeMap";
    for (float x : town.avenues) {
        // An exact comparison of floats, so a quiet avenue counts only when its value equals the
        // avenue's; one that is merely close leaves the avenue open to traffic.
        if (std::find(town.quietAvenues.begin(), town.quietAvenues.end(), x) == town.quietAvenues.end()) {
            plan.avenues.push_back({x, town.roadWidth, false});
        }
    }
    for (float z : town.streets) plan.streets.push_back({z, town.roadWidth, false});
    return plan;
}
CityPlan TownTrafficPlan() { return TownTrafficPlan(LoadTown()); }

void AddTownTraffic(World& w) { AddTownTraffic(w, LoadTown()); }

void AddTownTraffic(World& w, const TownLayout& town) {
    constexpr int kTrafficCars = 24;
    if (town.avenues.empty() || town.streets.empty()) return;
    GameObject* root = w.CreateObject("TownTraffic");
    auto* info = root->AddComponent<CityMapInfo>();
    info->plan = TownTrafficPlan(town);
    // With all avenues quiet there is nothing to form a grid, so only the plan is left on the
    // object, without lanes or cars.
    if (info->plan.avenues.empty()) return;
    // The outer roads run along the asphalt's edge, so the loops turn round short of the corner
    // junctions, not in them across the outer road's lanes: a metre clear of its kerb.
    const float turn = town.roadWidth * 0.5f + 1.0f + kLaneOffset;
    const float endGap = kLoopEndGap + kLaneOffset;
    // The limits come from the town's full avenue list, so a quiet outer avenue still counts as
    // the edge. The lane offset cancels out: with a 12 m road the first limit is the west avenue
    // plus 7 less kLoopEndGap.
    AddCityTrafficNetwork(root, info->plan, town.avenues.front() + turn - endGap, town.avenues.back() - turn + endGap,
                          town.streets.front() + turn - endGap, town.streets.back() - turn + endGap, *info);
    // The plan leaves these out, so they are recorded here for whoever reads the map info.
    for (float x : town.quietAvenues) info->quietAvenues.push_back({x, town.roadWidth, false});
    // The spawn points lie on centre lines, clear of both lanes; none needs keeping clear.
    UseEverydayLights(*info);
    SpawnCityTraffic(*info, root, kTrafficCars, Vec3(0.0f), 0, 20261224u, kEverydayTurnChance, true);
}

}  // namespace vd
