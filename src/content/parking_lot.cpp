#include "content/parking_lot.h"

#include <array>
#include <cstdint>
#include <string>

#include "controls/player_car_parts.h"
#include "content/edge_walls.h"
#include "content/level_data.h"
#include "content/mesh_kit.h"
#include "content/parking_content.h"
#include "content/props.h"
#include "content/scenery.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace vd {
namespace {

constexpr float kRowFront = 82.0f;  // where the edge rows' bays open onto the ring aisle
constexpr float kBayPitch = 2.7f, kBayDepth = 5.4f;

void Show(GameObject* parent, const char* name, MeshKit& kit, const std::shared_ptr<Material>& mat, bool shadows = true) {
    if (kit.empty()) return;
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<MeshRenderer>(kit.Build(), mat);
    r->castShadows = shadows;
}

// The lot's solid furniture goes into one static collider: a hundred parked cars and the lamp
// posts as boxes of their own would slow every physics step of a level.
void Solid(MeshKit& solids, const Vec3& centre, const Vec3& size, float yaw) {
    solids.Add(Mesh::Box(size), Pose(centre, {0, yaw, 0}));
}

// A side of the lot as a frame: `along` runs with the side, `out` points away from the centre.
struct Side {
    Vec3 along, out;
    float yaw;  // a car parked nose first into this side's row faces `out`
    Vec3 At(float a, float o, float y = 0) const { return along * a + out * o + Vec3(0, y, 0); }
};

}  // namespace

void BuildParkingLot(World& w) {
    GameObject* lot = w.CreateObject("Lot");
    GameObject* ground = GameObject::Create("LotGround", lot);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2 * kLotFence + 20, 1, 2 * kLotFence + 20};
    GameObject* surface = GameObject::Create("LotSurface", lot);
    surface->AddComponent<MeshRenderer>(Mesh::Plane(2 * kLotFence + 20, 2 * kLotFence + 20, 24),
                                        Material::Make("Asphalt", MaterialKind::Opaque, {0.26f, 0.27f, 0.29f, 1}))
        ->castShadows = false;

    const std::array<Side, 4> sides = {{
        {{1, 0, 0}, {0, 0, -1}, 180},  // south
        {{0, 0, 1}, {1, 0, 0}, 90},    // east
        {{-1, 0, 0}, {0, 0, 1}, 0},    // north: the market's car park
        {{0, 0, -1}, {-1, 0, 0}, -90}, // west
    }};
    auto line = Mesh::Box({1, 0.01f, 1});
    auto unit = Mesh::Box({1, 1, 1});
    MeshKit concrete, glass, brick, awning, boom, boomStripe;
    GameObject* looks = GameObject::Create("LotLooks", lot);

    Lcg rng{20261224u};
    MeshKit solids;
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const Side& s = sides[k];
        // Each side's looks are meshes of their own, so the sides behind the camera are not drawn.
        MeshKit paint, kerb, fence, fenceRail, pole, lampHead;
        const float from = -72, to = 72;  // short of the corners, where the rows would meet
        const int bays = static_cast<int>((to - from) / kBayPitch);
        for (int i = 0; i <= bays; ++i) {
            float a = from + i * kBayPitch;
            paint.Add(line, Pose(s.At(a, kRowFront + kBayDepth * 0.5f, 0.012f), {0, s.yaw, 0}, {0.12f, 1, kBayDepth}));
            if (i == bays) break;
            float mid = a + kBayPitch * 0.5f;
            bool gate = k == 0 && mid > -6 && mid < 6;  // the lot's entrance on the south side
            if (gate || rng.Next() < 0.3f) continue;
            int shape = rng.Below(kParkedCarShapes), colour = rng.Below(kCarPaletteSize);
            PlacedItem probe;
            probe.type = "car";
            probe.shape = shape;
            Vec3 size = ObstacleSize(probe);
            float yaw = s.yaw + (rng.Next() < 0.3f ? 180.0f : 0.0f);
            Vec3 at = s.At(mid, kRowFront + kBayDepth * 0.5f + 0.1f);
            // Instances of the four shared car meshes: the same few draws as merged copies,
            // without a copy of every car in memory twice over (here and in the driver).
            GameObject* car = GameObject::Create("parkedCar", looks);
            car->transform().SetLocalPose(at, EulerDegrees(Vec3(0, yaw, 0)));
            AddParkedCarLook(*car, colour, 0.0f, shape);
            Solid(solids, at + Vec3(0, size.y * 0.5f, 0), size, yaw);
        }
        paint.Add(line, Pose(s.At(0, kRowFront + kBayDepth, 0.012f), {0, s.yaw, 0}, {to - from, 1, 0.12f}));
        // A kerb behind the row, then a strip to the fence.
        kerb.Add(unit, Pose(s.At(0, kRowFront + kBayDepth + 0.6f, 0.09f), {0, s.yaw, 0}, {to - from, 0.18f, 0.3f}));
        // Lamp posts along the ring aisle, their arms over the course side.
        for (float a = -60; a <= 60; a += 24) {
            Vec3 base = s.At(a, kRowFront - 1.2f);
            pole.Add(Mesh::Cylinder(0.09f, 7.0f, 8), Pose(base + Vec3(0, 3.5f, 0)));
            pole.Add(unit, Pose(base + s.out * -0.9f + Vec3(0, 6.95f, 0), {0, s.yaw, 0}, {0.12f, 0.1f, 1.9f}));
            lampHead.Add(unit, Pose(base + s.out * -1.7f + Vec3(0, 6.85f, 0), {0, s.yaw, 0}, {0.45f, 0.12f, 0.7f}));
            Solid(solids, base + Vec3(0, 3.5f, 0), {0.3f, 7, 0.3f}, 0);
        }
        // Arrows round the ring aisle, one way.
        for (float a = -50; a <= 50; a += 25) {
            paint.Add(Mesh::Extrude({{0, 0.34f}, {0.26f, 0.06f}, {0.1f, 0.06f}, {0.1f, -0.32f}, {-0.1f, -0.32f},
                                     {-0.1f, 0.06f}, {-0.26f, 0.06f}},
                                    0.01f),
                      Pose(s.At(a, kRowFront - 3.0f, 0.012f), {90, s.yaw + 90, 0}, {2.6f, 2.6f, 1}));
        }
        // The fence: posts and two rails on the low edge wall that stops the car.
        for (float a = -kLotFence; a <= kLotFence; a += 3.0f) {
            fence.Add(unit, Pose(s.At(a, kLotFence + 0.25f, 0.9f), {0, s.yaw, 0}, {0.1f, 1.8f, 0.1f}));
        }
        for (float y : {1.0f, 1.7f}) {
            fenceRail.Add(unit, Pose(s.At(0, kLotFence + 0.25f, y), {0, s.yaw, 0}, {2 * kLotFence, 0.08f, 0.05f}));
        }
        // Jersey barriers close the ends of each row.
        for (float end : {-1.0f, 1.0f}) {
            Vec3 at = s.At(end * 74.5f, kRowFront + kBayDepth * 0.5f, 0.45f);
            concrete.Add(unit, Pose(at, {0, s.yaw, 0}, {0.5f, 0.9f, kBayDepth}));
            Solid(solids, at, {0.5f, 0.9f, kBayDepth}, s.yaw);
        }
        Show(looks, "paint", paint, SceneryMaterial("LotPaint", {0.93f, 0.93f, 0.9f}), false);
        Show(looks, "kerbs", kerb, SceneryMaterial("LotKerb", {0.7f, 0.7f, 0.68f}));
        // Thin and far: their shadows would cost a pass and show as nothing.
        Show(looks, "fence", fence, SceneryMaterial("LotFence", {0.35f, 0.42f, 0.36f}, 0.3f), false);
        Show(looks, "fenceRails", fenceRail, SceneryMaterial("LotFence", {0.35f, 0.42f, 0.36f}, 0.3f), false);
        Show(looks, "lampPoles", pole, SceneryMaterial("LotPole", {0.5f, 0.52f, 0.55f}, 0.5f));
        Show(looks, "lampHeads", lampHead, SceneryMaterial("LotLamp", {1.0f, 0.95f, 0.8f}, 0, MaterialKind::Emissive), false);
    }
    // The market: a long low building beyond the north fence, glass front facing the lot.
    {
        const float z = kLotFence + 9;
        brick.Add(unit, Pose({-10, 4.5f, z}, {}, {110, 9, 14}));
        glass.Add(unit, Pose({-10, 2.2f, z - 7.05f}, {}, {90, 3.2f, 0.1f}));
        awning.Add(unit, Pose({-10, 4.3f, z - 8.2f}, {}, {94, 0.25f, 2.4f}));
        brick.Add(unit, Pose({-10, 9.6f, z - 6.6f}, {}, {40, 2.2f, 0.6f}));  // the sign board over the doors
    }
    // The gate on the south side: two posts and a striped boom, up.
    {
        for (float x : {-6.5f, 6.5f}) concrete.Add(unit, Pose({x, 0.6f, -kLotFence}, {}, {0.6f, 1.2f, 0.6f}));
        boom.Add(unit, Pose({-2.0f, 3.6f, -kLotFence}, {0, 0, 70}, {6.5f, 0.16f, 0.16f}));
        for (int i = 0; i < 3; ++i) {
            float t = -2.0f + (i - 1) * 2.0f;
            boomStripe.Add(unit, Pose({-6.5f + (t + 4.5f) * 0.342f, 0.6f + (t + 4.5f) * 0.94f, -kLotFence}, {0, 0, 70},
                                      {0.8f, 0.18f, 0.18f}));
        }
    }

    MakeSolids(lot, "LotSolids", solids);
    MakeEdgeWalls(w, kLotFence, 0.6f);

    Show(looks, "concrete", concrete, SceneryMaterial("LotConcrete", {0.66f, 0.64f, 0.6f}));
    Show(looks, "market", brick, SceneryMaterial("LotBrick", {0.62f, 0.36f, 0.28f}));
    Show(looks, "marketGlass", glass, SceneryMaterial("LotGlass", {0.2f, 0.32f, 0.42f}, 0.9f));
    Show(looks, "marketAwning", awning, SceneryMaterial("LotAwning", {0.1f, 0.45f, 0.3f}));
    Show(looks, "gateBoom", boom, SceneryMaterial("LotBoom", {0.95f, 0.95f, 0.95f}));
    Show(looks, "gateStripes", boomStripe, SceneryMaterial("LotBoomStripe", {0.85f, 0.1f, 0.08f}));
}

}  // namespace vd
