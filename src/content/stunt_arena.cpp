#include "content/stunt_arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/car_parts.h"
#include "content/checked_json.h"
#include "content/mesh_kit.h"
#include "content/ribbon.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/resources/text_resources.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265f;
using L = StuntArenaLayout;
using json = nlohmann::json;

std::shared_ptr<Material> Mat(const char* name, const Vec3& c, float gloss = 0.15f, MaterialKind kind = MaterialKind::Opaque) {
    return PartMaterial(name, kind, Vec4(c, 1), gloss);
}

GameObject* Draw(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                 const Vec3& p = Vec3(0.0f), const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(p);
    o->transform().SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(mesh, mat);
    return o;
}

// A solid wedge: drawn, and collided with as the same triangles. yaw 180 puts the tall end at
// +Z, so a car driving along +Z goes up it.
GameObject* Ramp(GameObject* parent, const char* name, const Vec3& size, const Vec3& at, float yaw,
                 const std::shared_ptr<Material>& mat) {
    auto mesh = Mesh::Wedge(size);
    GameObject* o = Draw(parent, name, mesh, mat, at, {0, yaw, 0});
    auto* c = o->AddComponent<MeshCollider>();
    for (const MeshVertex& v : mesh->vertices) c->vertices.push_back(v.position);
    c->indices.assign(mesh->indices.begin(), mesh->indices.end());
    return o;
}

// A box drawn from a merged kit, solid as one box collider.
GameObject* SolidBox(GameObject* parent, const char* name, const Vec3& size, const Vec3& at, float yaw) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    o->SetTag("engel");
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->center = {0, size.y * 0.5f, 0};
    return o;
}

// Which way a face of a straight-swept surface shows: up, except the upright sides, which face
// away from the line they stand beside (`along` picks x or z, `edge` how far out they stand).
struct SweptFaces {
    bool alongX;       // the sides stand at a distance in x (else in z)
    float centre;      // x (or z) the surface is laid out from
    float edge;        // the sides stand at least this far from the centre
};

Vec3 SweptUp(const Vec3& p, const void* ctx) {
    const auto* f = static_cast<const SweptFaces*>(ctx);
    const float d = (f->alongX ? p.x : p.z) - f->centre;
    if (std::abs(d) < f->edge - 1e-3f) return {0, 1, 0};
    const float side = d > 0 ? 1.0f : -1.0f;
    return f->alongX ? Vec3(side, 0, 0) : Vec3(0, 0, side);
}

// A curved transition seen side on, from the ground outwards: it leaves the ground level and
// curves up to `angle` radians with radius `radius`; with `lipRadius` it then curves on more
// tightly to upright, so a car that gets that high leaves it straight up and falls back in;
// then a level deck, and straight down behind. (distance out, height) pairs. A stock car's
// bumpers clear the road in a curve no tighter than about 12 m (its body is 4.35 m long,
// 0.3 m over the ground); only a car going fast reaches the tighter lip.
std::vector<Vec2> TransitionProfile(float radius, float angle, float lipRadius, float deck, int steps) {
    std::vector<Vec2> out;
    for (int k = 0; k <= steps; ++k) {
        float a = angle * static_cast<float>(k) / static_cast<float>(steps);
        out.push_back({radius * std::sin(a), radius * (1 - std::cos(a))});
    }
    if (lipRadius > 0) {
        const Vec2 from = out.back();
        for (int k = 1; k <= steps / 2; ++k) {
            float a = angle + (kPi * 0.5f - angle) * static_cast<float>(k) / static_cast<float>(steps / 2);
            out.push_back(from + lipRadius * Vec2(std::sin(a) - std::sin(angle), std::cos(angle) - std::cos(a)));
        }
    }
    const Vec2 top = out.back();
    if (deck > 0) out.push_back({top.x + deck, top.y});
    out.push_back({out.back().x, 0});
    return out;
}

// The loop's line seen from the side: a teardrop whose curve tightens as a car at the loop's
// speed slows on the way up, so the car is pressed into it about equally hard all the way round
// (a round loop presses six times a car's weight at the bottom, more than its springs hold),
// but never tighter than 9 m, where a car's bumpers would meet the road ahead of its wheels.
struct LoopStep {
    float z, y, turned;
};
constexpr float kLoopStep = 0.25f;

std::vector<LoopStep> LoopLine() {
    const float g = 9.81f, designSpeed = 24.0f, press = 24.0f, tightest = 9.0f;  // m/s, m/s^2, m
    std::vector<LoopStep> steps{{0, 0, 0}};
    float turned = 0, z = 0, y = 0;
    while (turned < 2 * kPi && steps.size() < 4000) {
        float v2 = std::max(designSpeed * designSpeed - 2 * g * std::max(y, 0.0f), 1.0f);
        turned = std::min(2 * kPi, turned + std::min(press / v2, 1.0f / tightest) * kLoopStep);
        z += std::cos(turned) * kLoopStep;
        y += std::sin(turned) * kLoopStep;
        steps.push_back({z, y, turned});
    }
    return steps;
}

void BuildLoop(GameObject* root, const L& layout, const std::shared_ptr<Material>& mat, const std::shared_ptr<Material>& rail) {
    const float half = 3.0f;
    Ribbon loop, left, right;
    const std::vector<LoopStep> steps = LoopLine();
    const float ds = kLoopStep;
    // The surface is the curve swept sideways, so it unrolls flat: a lane that steps aside
    // evenly along its length is a straight line on it, which a car with its wheel straight
    // follows all the way round. The way in and the way out run at that slant.
    const float total = ds * static_cast<float>(steps.size() - 1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const LoopStep& st = steps[i];
        float x = layout.loopEntry.x + L::kLoopShift * ds * static_cast<float>(i) / total;
        Vec3 c(x, std::max(0.0f, st.y) + 0.03f, layout.loopEntry.z + st.z);
        Vec3 up(0, std::cos(st.turned), -std::sin(st.turned));
        loop.rows.push_back({c - Vec3(half, 0, 0), c, c + Vec3(half, 0, 0)});
        loop.rowUp.push_back(up);
        // Low rails along both edges keep a wheel from slipping off the side at the top.
        left.rows.push_back({c - Vec3(half, 0, 0), c - Vec3(half, 0, 0) + up * 0.6f});
        right.rows.push_back({c + Vec3(half, 0, 0), c + Vec3(half, 0, 0) + up * 0.6f});
        left.rowUp.push_back({1, 0, 0});
        right.rowUp.push_back({-1, 0, 0});
    }
    auto none = [](const Vec3&, const void*) { return Vec3(0, 1, 0); };
    PlaceRibbon(root, "loop", loop.BuildMesh(none, nullptr, 0.35f), mat);
    PlaceRibbon(root, "loopRailLeft", left.BuildMesh(none, nullptr, 0.1f), rail);
    PlaceRibbon(root, "loopRailRight", right.BuildMesh(none, nullptr, 0.1f), rail);
}

// The pipes' walls: curves a stock car rides up at speed without its bumpers touching, tall
// enough to fly from, with a deck along the top to land on.
constexpr float kPipeRadius = 14.0f, kPipeAngle = 60.0f * kPi / 180.0f, kPipeLip = 6.0f, kPipeDeck = 2.5f;

void BuildHalfPipe(GameObject* root, const L& layout, const std::shared_ptr<Material>& mat) {
    const float cx = layout.halfPipeX, flat = 5, z0 = layout.halfPipeFrom, z1 = layout.halfPipeTo;
    const std::vector<Vec2> wall = TransitionProfile(kPipeRadius, kPipeAngle, kPipeLip, kPipeDeck, 16);
    // From the back of the left wall, down its curve, across the floor, up the right wall.
    std::vector<Vec3> profile;
    for (auto it = wall.rbegin(); it != wall.rend(); ++it) profile.push_back({cx - flat - it->x, it->y, 0});
    for (const Vec2& p : wall) profile.push_back({cx + flat + p.x, p.y, 0});
    Ribbon pipe;
    for (float z : {z0, z1}) {
        std::vector<Vec3> row;
        for (Vec3 p : profile) row.push_back({p.x, p.y + 0.02f, z});
        pipe.rows.push_back(row);
    }
    const SweptFaces faces{true, cx, flat + wall.back().x};
    PlaceRibbon(root, "halfPipe", pipe.BuildMesh(SweptUp, &faces, 0, 6.0f), mat);
}

void BuildQuarterPipe(GameObject* root, const std::shared_ptr<Material>& mat) {
    const std::vector<Vec2> wall = TransitionProfile(kPipeRadius, kPipeAngle, kPipeLip, kPipeDeck, 16);
    // Its deck's back against the north barrier.
    const float z0 = L::kHalf - 2 - wall.back().x;
    Ribbon ribbon;
    for (float x : {-L::kHalf + 1, L::kHalf - 1}) {
        std::vector<Vec3> row;
        for (const Vec2& p : wall) row.push_back({x, p.y + 0.02f, z0 + p.x});
        ribbon.rows.push_back(row);
    }
    const SweptFaces faces{false, z0, wall.back().x};
    PlaceRibbon(root, "quarterPipe", ribbon.BuildMesh(SweptUp, &faces, 0, 6.0f), mat);
}

// A kicker a car rides onto: it leaves the ground level and curves up to its lip, so the
// bumper never meets a step, with a slope down behind the lip for a car too slow to fly.
void Kicker(GameObject* root, const Vec3& toe, float width, float height, const std::shared_ptr<Material>& mat) {
    const float lipAngle = 24.0f * kPi / 180.0f;
    const float radius = height / (1 - std::cos(lipAngle));
    std::vector<Vec2> profile = TransitionProfile(radius, lipAngle, 0, 0.6f, 10);
    profile.back().x += height * 3;  // the back slope: 1 in 3
    Ribbon ribbon;
    for (const Vec2& p : profile) {
        ribbon.rows.push_back({toe + Vec3(-width * 0.5f, 0, p.x), toe + Vec3(-width * 0.5f, p.y, p.x), toe + Vec3(width * 0.5f, p.y, p.x),
                               toe + Vec3(width * 0.5f, 0, p.x)});
    }
    const SweptFaces faces{true, toe.x, width * 0.5f};
    PlaceRibbon(root, "kicker", ribbon.BuildMesh(SweptUp, &faces, 0), mat);
}

// A shipping container: corrugated sides, doors at one end.
void AddContainer(MeshKit& body, MeshKit& trim, const Vec3& at, float yaw) {
    const Vec3 size(12.2f, 2.6f, 2.44f);
    body.Add(Mesh::Box(size), Pose(at + Vec3(0, size.y * 0.5f, 0), {0, yaw, 0}));
    for (int i = 0; i < 24; ++i) {
        float x = -size.x * 0.5f + 0.3f + i * 0.5f;
        trim.Add(Mesh::Box({0.12f, size.y - 0.2f, size.z + 0.06f}), Pose(at, {0, yaw, 0}) * Pose({x, size.y * 0.5f, 0}));
    }
}

// A school bus: yellow body, a band of windows, black wheels.
void AddBus(MeshKit& body, MeshKit& glass, MeshKit& wheels, const Vec3& at, float yaw) {
    Mat4 m = Pose(at, {0, yaw, 0});
    body.Add(Mesh::RoundedBox({11, 2.6f, 2.5f}, 0.25f, 2), m * Pose({0, 1.75f, 0}));
    glass.Add(Mesh::Box({9.4f, 0.9f, 2.54f}), m * Pose({0.4f, 2.35f, 0}));
    glass.Add(Mesh::Box({0.06f, 1.1f, 2.2f}), m * Pose({5.52f, 2.2f, 0}));
    for (float x : {-3.6f, 3.4f}) {
        for (float z : {-1.15f, 1.15f}) wheels.Add(Mesh::Cylinder(0.55f, 0.35f, 12), m * Pose({x, 0.55f, z}, {90, 0, 0}));
    }
}


void AddSky(World& w) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Linear;
    env.fogStart = 120;
    env.fogEnd = 480;
    env.skyZenith = {0.22f, 0.45f, 0.82f};
    env.skyHorizon = {0.86f, 0.84f, 0.78f};
    env.fogColor = env.skyHorizon;
    env.shadowDistance = 60;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({48, -35, 0});
    sun->AddComponent<Light>()->shadows = true;
}

// The concrete park inside the walls, dry grass beyond, one collider under both.
void AddGround(GameObject* root) {
    const float h = L::kHalf;
    auto plane = Mesh::Plane(1, 1);
    auto ground = [&](const char* name, const std::shared_ptr<Material>& mat, float x0, float z0, float x1, float z1) {
        GameObject* g = Draw(root, name, plane, mat, {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f});
        g->transform().SetLocalScale({x1 - x0, 1, z1 - z0});
        g->GetComponent<MeshRenderer>()->castShadows = false;
    };
    auto concrete = Mat("StuntConcrete", {0.56f, 0.56f, 0.55f}, 0.1f);
    auto grass = Mat("StuntGrass", {0.55f, 0.58f, 0.34f});
    const float far = 700;
    ground("park", concrete, -h - 2, -h - 2, h + 2, h + 2);
    ground("fieldWest", grass, -far, -far, -h - 2, far);
    ground("fieldEast", grass, h + 2, -far, far, far);
    ground("fieldSouth", grass, -h - 2, -far, h + 2, -h - 2);
    ground("fieldNorth", grass, -h - 2, h + 2, h + 2, far);
    auto* floor = GameObject::Create("groundCollider", root)->AddComponent<MeshCollider>();
    floor->vertices = {{-far, 0, -far}, {far, 0, -far}, {far, 0, far}, {-far, 0, far}};
    floor->indices = {0, 2, 1, 0, 3, 2};
}

// Painted lanes lead from the start to each feature: yellow lines and arrows.
void AddPaint(GameObject* root, const L& layout) {
    MeshKit paint;
    auto arrow = Mesh::Extrude({{-0.9f, 0}, {0.9f, 0}, {0.9f, 1.6f}, {1.8f, 1.6f}, {0, 3.2f}, {-1.8f, 1.6f}, {-0.9f, 1.6f}}, 0.02f);
    for (float x : layout.lanes) {
        for (float z = -120; z < -100; z += 8) paint.Add(*arrow, Pose({x, 0.012f, z}, {90, 0, 0}));
        paint.Add(Mesh::Box({0.25f, 0.01f, 30}), Pose({x - 3.5f, 0.01f, -112}));
        paint.Add(Mesh::Box({0.25f, 0.01f, 30}), Pose({x + 3.5f, 0.01f, -112}));
    }
    for (int i = 0; i < 12; ++i) paint.Add(Mesh::Box({1.2f, 0.01f, 0.6f}), Pose({-7.5f + i * 1.4f, 0.01f, -122}));  // start line
    Draw(root, "paint", paint.Build(), Mat("StuntPaint", {0.98f, 0.82f, 0.15f}, 0.05f))->GetComponent<MeshRenderer>()->castShadows = false;
}

// The container jump's containers in red, blue and green, and the yard's stacks of two.
void AddContainers(GameObject* root, const L& layout) {
    const char* names[] = {"ContainerRed", "ContainerBlue", "ContainerGreen"};
    const char* ribNames[] = {"ContainerRedRib", "ContainerBlueRib", "ContainerGreenRib"};
    const Vec3 colours[] = {{0.7f, 0.16f, 0.12f}, {0.12f, 0.32f, 0.62f}, {0.16f, 0.5f, 0.25f}};
    for (std::size_t i = 0; i < layout.containers.size(); ++i) {
        MeshKit one, ribs;
        AddContainer(one, ribs, layout.containers[i], 0);
        GameObject* c = Draw(root, "container", one.Build(), Mat(names[i % 3], colours[i % 3]));
        Draw(c, "ribs", ribs.Build(), Mat(ribNames[i % 3], colours[i % 3] * 0.8f));
        SolidBox(root, "containerSolid", {12.2f, 2.6f, 2.44f}, layout.containers[i], 0);
    }
    if (layout.yard.empty()) return;
    MeshKit body, trim;
    for (const Vec3& at : layout.yard) {
        for (int level = 0; level < 2; ++level) AddContainer(body, trim, at + Vec3(0, level * 2.6f, 0), 90);
    }
    GameObject* yard = Draw(root, "containerYard", body.Build(), Mat("ContainerYard", {0.55f, 0.3f, 0.16f}));
    Draw(yard, "ribs", trim.Build(), Mat("ContainerYardRib", {0.45f, 0.24f, 0.13f}));
    for (const Vec3& at : layout.yard) SolidBox(root, "yardSolid", {2.44f, 5.2f, 12.2f}, at, 0);
}

void AddBuses(GameObject* root, const L& layout) {
    if (layout.buses.empty()) return;
    MeshKit body, glass, wheels;
    for (const Vec3& at : layout.buses) {
        AddBus(body, glass, wheels, at, 0);
        SolidBox(root, "busSolid", {11, 3.2f, 2.5f}, at, 0);
    }
    GameObject* buses = Draw(root, "buses", body.Build(), Mat("BusYellow", {0.98f, 0.74f, 0.08f}, 0.4f));
    Draw(buses, "busWindows", glass.Build(), Mat("BusGlass", {0.12f, 0.15f, 0.2f}, 0.7f));
    Draw(buses, "busWheels", wheels.Build(), Mat("BusTyre", {0.05f, 0.05f, 0.05f}));
}

// Concrete barriers round three sides (the quarter-pipe closes the fourth), striped so their
// distance reads, with a fence on top.
void AddWalls(GameObject* root) {
    const float h = L::kHalf;
    MeshKit barrier, stripe, fence;
    auto block = Mesh::Box({4.0f, 1.4f, 0.8f});
    auto band = Mesh::Box({4.02f, 0.25f, 0.82f});
    auto post = Mesh::Box({0.1f, 2.0f, 0.1f});
    auto wire = Mesh::Box({4.0f, 0.06f, 0.04f});
    auto side = [&](Vec3 from, Vec3 dir, int count, float yaw) {
        for (int i = 0; i < count; ++i) {
            Vec3 p = from + dir * (2.0f + i * 4.0f);
            barrier.Add(*block, Pose(p + Vec3(0, 0.7f, 0), {0, yaw, 0}));
            if (i % 2) stripe.Add(*band, Pose(p + Vec3(0, 1.2f, 0), {0, yaw, 0}));
            fence.Add(*post, Pose(p + Vec3(0, 2.4f, 0), {0, yaw, 0}));
            for (float y : {1.8f, 2.6f, 3.3f}) fence.Add(*wire, Pose(p + Vec3(0, y, 0), {0, yaw, 0}));
        }
    };
    const int n = static_cast<int>(2 * h / 4.0f);
    side({-h, 0, -h}, {1, 0, 0}, n, 0);
    side({-h, 0, -h}, {0, 0, 1}, n, 90);
    side({h, 0, -h}, {0, 0, 1}, n, 90);
    side({-h, 0, h}, {1, 0, 0}, n, 0);
    GameObject* walls = Draw(root, "barriers", barrier.Build(), Mat("Barrier", {0.78f, 0.78f, 0.76f}));
    Draw(walls, "barrierStripes", stripe.Build(), Mat("BarrierStripe", {0.8f, 0.12f, 0.1f}));
    Draw(walls, "fence", fence.Build(), Mat("Fence", {0.35f, 0.37f, 0.4f}, 0.5f));
    const Vec3 along[] = {{0, 0, -h}, {0, 0, h}, {-h, 0, 0}, {h, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        // Tall enough that no jump clears it.
        Vec3 size = i < 2 ? Vec3(2 * h + 2, 12, 1) : Vec3(1, 12, 2 * h + 2);
        SolidBox(root, "boundary", size, along[i], 0);
    }
}

// Floodlight masts and a grandstand give the eye heights and distances to judge by; the
// park's name over the start.
void AddStands(GameObject* root) {
    const float h = L::kHalf;
    MeshKit masts, heads;
    for (int i = 0; i < 10; ++i) {
        float a = 2 * kPi * i / 10 + 0.3f;
        Vec3 p(std::cos(a) * (h + 12), 0, std::sin(a) * (h + 12));
        masts.Add(Mesh::Cylinder(0.3f, 22, 6), Pose(p + Vec3(0, 11, 0)));
        heads.Add(Mesh::Box({3.6f, 1.2f, 0.5f}), Pose(p + Vec3(0, 22, 0), {0, -a * 180 / kPi + 90, 0}));
    }
    Draw(root, "masts", masts.Build(), Mat("StuntMast", {0.5f, 0.52f, 0.55f}, 0.4f));
    Draw(root, "floodlights", heads.Build(), Mat("StuntFlood", {1.0f, 0.97f, 0.85f}, 0, MaterialKind::Emissive));
    MeshKit stand, seats;
    for (int row = 0; row < 8; ++row) {
        stand.Add(Mesh::Box({60, 0.6f, 1.4f}), Pose({0, 0.3f + row * 0.6f, -h - 6 - row * 1.4f}));
        seats.Add(Mesh::Box({58, 0.35f, 0.5f}), Pose({0, 0.75f + row * 0.6f, -h - 6.3f - row * 1.4f}));
    }
    stand.Add(Mesh::Box({62, 1, 12}), Pose({0, 8.6f, -h - 10}));
    Draw(root, "grandstand", stand.Build(), Mat("Stand", {0.6f, 0.6f, 0.62f}));
    Draw(root, "seats", seats.Build(), Mat("Seats", {0.15f, 0.35f, 0.7f}));
    GameObject* sign = GameObject::Create("ParkSign", root);
    sign->transform().SetLocalPosition({0, 9, -h - 4});
    auto* text = sign->AddComponent<TextMesh>(std::string("VELMORA STUNT PARK"));
    text->SetCharacterSize(3.2f);
    text->SetColor({1.0f, 0.8f, 0.2f, 1});
    text->SetAlignment(TextAlignment::Center);
}

}  // namespace

void ApplyStuntCarSetting(VehicleController& car, const StuntCarSetting& setting) {
    for (WheelSettings& w : car.wheelSettings) {
        w.spring = setting.spring;
        w.damper = setting.damper;
    }
}

void FitStuntCar(VehicleController& car, const StuntArenaLayout& park) {
    ApplyStuntCarSetting(car);
    auto* s = car.gameObject().AddComponent<StuntCarSettings>();
    s->car = car.HandleAs<VehicleController>();
    float deepest = 0;
    for (const LoopStep& st : LoopLine()) deepest = std::max(deepest, st.z);
    // The lane's width and its rails either side, from the way in to the way out.
    s->loopFrom = {park.loopEntry.x - 4, park.loopEntry.z};
    s->loopTo = {park.loopEntry.x + L::kLoopShift + 4, park.loopEntry.z + deepest + 1};
}

void StuntCarSettings::FixedUpdate() {
    VehicleController* c = car.get();
    if (!c) return;
    const Vec3 p = c->transform().position();
    const bool on = p.x > loopFrom.x && p.x < loopTo.x && p.z > loopFrom.y && p.z < loopTo.y;
    if (on == onLoop_) return;
    onLoop_ = on;
    ApplyStuntCarSetting(*c, on ? kLoopCarSetting : StuntCarSetting{});
}

float StuntArenaLayout::LoopLength() { return kLoopStep * static_cast<float>(LoopLine().size() - 1); }
float StuntArenaLayout::LoopHeading() { return std::atan2(kLoopShift, LoopLength()) * 180 / kPi; }

std::optional<StuntArenaLayout> ParseStuntArena(std::string_view text, std::string* error) {
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CheckedJson in(error);
    const float h = L::kHalf;
    StuntArenaLayout park;
    park.start = in.Point(root, "start", park.start, -h, h, "park");
    park.loopEntry = in.Point(root, "loopEntry", park.loopEntry, -h, h, "park");
    auto list = [&](const char* key) {
        auto it = root.find(key);
        if (it != root.end() && !it->is_array()) in.Fail(std::string("park.") + key + " is not a list");
        return it != root.end() && it->is_array() ? *it : json::array();
    };
    for (const json& x : list("lanes")) park.lanes.push_back(in.Number(json{{"x", x}}, "x", 0, -h, h, "park.lanes"));
    for (const json& k : list("kickers")) {
        const float width = in.Number(k, "width", 5, 2, 20, "park.kickers"), height = in.Number(k, "height", 1, 0.2f, 4, "park.kickers");
        park.kickers.push_back({in.Point(k, "toe", Vec3(0.0f), -h, h, "park.kickers"), width, height});
    }
    for (const json& r : list("ramps")) {
        StuntRamp ramp;
        ramp.name = r.is_object() && r.value("name", json()).is_string() ? r["name"].get<std::string>() : "ramp";
        ramp.size = in.Point(r, "size", ramp.size, 0.5f, 40, "park.ramps");
        ramp.at = in.Point(r, "at", ramp.at, -h, h, "park.ramps");
        ramp.yaw = in.Number(r, "yaw", 0, -360, 360, "park.ramps");
        ramp.steel = in.Flag(r, "steel", false, "park.ramps");
        park.ramps.push_back(ramp);
    }
    for (const char* key : {"containers", "yard", "buses"}) {
        std::vector<Vec3>& out = key[0] == 'c' ? park.containers : key[0] == 'y' ? park.yard : park.buses;
        for (const json& p : list(key)) out.push_back(in.Point(json{{"at", p}}, "at", Vec3(0.0f), -h, h, std::string("park.") + key));
    }
    if (auto pipe = root.find("halfPipe"); pipe != root.end()) {
        park.halfPipeX = in.Number(*pipe, "x", park.halfPipeX, -h + 30, h - 30, "park.halfPipe");
        park.halfPipeFrom = in.Number(*pipe, "from", park.halfPipeFrom, -h, h, "park.halfPipe");
        park.halfPipeTo = in.Number(*pipe, "to", park.halfPipeTo, park.halfPipeFrom + 10, h, "park.halfPipe");
    }
    if (!in.ok()) return std::nullopt;
    return park;
}

StuntArenaLayout LoadStuntArena() {
    std::optional<std::string> text = TextResources::Load("maps/Stunt");
    std::string error = "cannot be read";
    std::optional<StuntArenaLayout> park = text ? ParseStuntArena(*text, &error) : std::nullopt;
    if (park) return *park;
    Log::Error("Stunt park maps/Stunt.json: " + error + "; the park opens bare");
    return StuntArenaLayout{};
}

Vec3 BuildStuntArena(World& w) { return BuildStuntArena(w, LoadStuntArena()); }

Vec3 BuildStuntArena(World& w, const StuntArenaLayout& layout) {
    AddSky(w);
    GameObject* root = w.CreateObject("Stunt");
    AddGround(root);
    AddPaint(root, layout);

    auto rampMat = Mat("RampOrange", {0.95f, 0.45f, 0.1f}, 0.2f);
    auto rampSteel = Mat("RampSteel", {0.62f, 0.64f, 0.68f}, 0.5f);
    // Kickers for a rhythm of little hops; wedge jumps over the containers and the buses, a big
    // one for long flights.
    for (const StuntKicker& k : layout.kickers) Kicker(root, k.toe, k.width, k.height, rampMat);
    for (const StuntRamp& r : layout.ramps) Ramp(root, r.name.c_str(), r.size, r.at, r.yaw, r.steel ? rampSteel : rampMat);
    AddContainers(root, layout);
    AddBuses(root, layout);

    BuildLoop(root, layout, Mat("LoopDeck", {0.85f, 0.2f, 0.2f}, 0.3f), rampSteel);
    BuildHalfPipe(root, layout, Mat("PipeBlue", {0.25f, 0.45f, 0.75f}, 0.25f));
    BuildQuarterPipe(root, Mat("QuarterPipe", {0.3f, 0.62f, 0.4f}, 0.2f));
    AddWalls(root);
    AddStands(root);
    return layout.start;
}

}  // namespace vd
