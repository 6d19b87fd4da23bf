#include "content/props.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/car_parts.h"
#include "content/mesh_kit.h"
#include "content/parking_content.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace vd {
namespace {

const std::array<Vec3, kCarPaletteSize> kPalette = {{
    {0.80f, 0.10f, 0.10f}, {0.12f, 0.30f, 0.70f}, {0.92f, 0.92f, 0.90f}, {0.12f, 0.12f, 0.13f},
    {0.60f, 0.62f, 0.65f}, {0.95f, 0.75f, 0.10f}, {0.15f, 0.50f, 0.25f}, {0.45f, 0.25f, 0.15f},
}};

struct PropMeshes {
    std::shared_ptr<Mesh> unitBox, line, cone, coneBase, pin, post, board, arrow, groundArrow, chevron;
    std::array<std::shared_ptr<Mesh>, kParkedCarShapes> carBody, carDark;
};

// One parked car's body and its dark parts (windows, tyres), sized like the shape's collider.
void BuildCarShape(int shape, std::shared_ptr<Mesh>& bodyOut, std::shared_ptr<Mesh>& darkOut) {
    PlacedItem probe;
    probe.type = "car";
    probe.shape = shape;
    const Vec3 size = ObstacleSize(probe);
    const float w = size.x - 0.06f, l = size.z - 0.05f;
    // Per shape: lower body height, cabin length share, cabin offset (+ towards the front).
    struct Style { float body, cabin, cabinZ, roof; };
    static constexpr Style kStyles[kParkedCarShapes] = {
        {0.62f, 0.45f, -0.05f, 0.5f},   // sedan: a cabin in the middle, boot and bonnet
        {0.64f, 0.55f, -0.12f, 0.56f},  // hatchback: short, the cabin runs to the tail
        {0.78f, 0.62f, -0.1f, 0.62f},   // estate: tall, long cabin
        {1.05f, 0.78f, -0.08f, 0.75f},  // van: a box with a short nose
    };
    const Style& st = kStyles[shape];
    MeshKit body, dark;
    const float wheelR = shape == 3 ? 0.36f : 0.33f;
    body.Add(Mesh::RoundedBox({w, st.body, l}, 0.14f, 2), Pose({0, 0.24f + st.body * 0.5f, 0}));
    const float cabinL = l * st.cabin, cabinY = 0.24f + st.body + st.roof * 0.5f, cabinZ = l * st.cabinZ;
    body.Add(Mesh::RoundedBox({w - 0.24f, 0.1f, cabinL - 0.2f}, 0.04f, 2), Pose({0, cabinY + st.roof * 0.5f, cabinZ}));
    dark.Add(Mesh::Box({w - 0.26f, st.roof, cabinL}), Pose({0, cabinY, cabinZ}));  // the windows band
    const float axle = l * 0.5f - 0.85f;
    for (float x : {-w * 0.45f, w * 0.45f}) {
        for (float z : {-axle, axle}) dark.Add(Mesh::Cylinder(wheelR, 0.24f, 12), Pose({x, wheelR, z}, {0, 0, 90}));
    }
    bodyOut = body.Build();
    darkOut = dark.Build();
}

const PropMeshes& Meshes() {
    static const PropMeshes m = [] {
        PropMeshes p;
        p.unitBox = Mesh::Box({1, 1, 1});
        p.line = Mesh::Box({1, 0.01f, 1});
        p.cone = Mesh::Cone(0.2f, 0.7f, 10);
        p.coneBase = Mesh::Box({0.42f, 0.04f, 0.42f});
        for (int shape = 0; shape < kParkedCarShapes; ++shape) {
            BuildCarShape(shape, p.carBody[static_cast<std::size_t>(shape)], p.carDark[static_cast<std::size_t>(shape)]);
        }
        MeshKit pin;
        pin.Add(Mesh::Cone(0.3f, 0.5f, 8), Pose({0, 0, 0}));
        pin.Add(Mesh::Cone(0.3f, 0.5f, 8), Pose({0, 0, 0}, {180, 0, 0}));
        p.pin = pin.Build();
        p.post = Mesh::Cylinder(0.05f, 2.4f, 8);
        p.board = Mesh::Box({0.9f, 0.9f, 0.04f});
        // An arrow pointing up the board; turned for right and left.
        const std::vector<Vec2> arrow = {{0, 0.34f}, {0.26f, 0.06f}, {0.1f, 0.06f}, {0.1f, -0.32f},
                                         {-0.1f, -0.32f}, {-0.1f, 0.06f}, {-0.26f, 0.06f}};
        p.arrow = Mesh::Extrude(arrow, 0.02f);
        p.groundArrow = Mesh::Extrude(arrow, 0.01f);
        // A chevron pointing down, hovering over the target bay.
        p.chevron = Mesh::Extrude({{0, -0.5f}, {0.6f, 0.25f}, {0.6f, 0.55f}, {0, -0.15f}, {-0.6f, 0.55f}, {-0.6f, 0.25f}}, 0.12f);
        return p;
    }();
    return m;
}

std::shared_ptr<Material> Mat(const char* name, const Vec3& c, MaterialKind kind = MaterialKind::Opaque, float gloss = 0.2f) {
    return PartMaterial(name, kind, Vec4(c, 1), gloss);
}

GameObject* Piece(GameObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                  const Vec3& p, const Vec3& scale = Vec3(1.0f), const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().SetLocalPose(p, EulerDegrees(euler));
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(mesh, mat);
    return o;
}

GameObject* Line(GameObject& parent, const char* name, const std::shared_ptr<Material>& paint, Vec3 p, Vec3 scale) {
    GameObject* o = Piece(parent, name, Meshes().line, paint, p, scale);
    o->GetComponent<MeshRenderer>()->castShadows = false;
    return o;
}

// A painted bay of the lot: two side lines and the back line, the mouth open (towards -Z).
void DressPaintedBay(GameObject& bay, const PlacedItem& item) {
    auto paint = Mat("BayPaint", {0.95f, 0.95f, 0.95f});
    float w = item.width > 0 ? item.width : 2.7f, l = item.length > 0 ? item.length : 5.4f;
    const float t = 0.12f;
    for (float side : {-1.0f, 1.0f}) Line(bay, "bayLine", paint, {side * w * 0.5f, 0.012f, 0}, {t, 1, l});
    Line(bay, "bayLine", paint, {0, 0.012f, l * 0.5f}, {w + t, 1, t});
}

// The target bay: its outline glows, and the square its centre must reach is drawn inside it
// (with marks on both sides, which stay in view beside the car). The level's FinishSpotLight
// recolours the parts named "spotGlow" while the car stands inside the square.
void DressBay(GameObject& bay, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    auto glow = Mat("BayGlow", {1.0f, 0.72f, 0.15f}, MaterialKind::Emissive);
    float w = item.width > 0 ? item.width : 2.8f, l = item.length > 0 ? item.length : 5.4f;
    const float t = 0.14f;
    for (float side : {-1.0f, 1.0f}) {
        Line(bay, "spotGlow", glow, {side * w * 0.5f, 0.014f, 0}, {t, 1, l});
        Line(bay, "spotGlow", glow, {0, 0.014f, side * l * 0.5f}, {w + t, 1, t});
    }
    // The tolerance square, on the world axes as the win test measures it, and its ticks on the
    // bay's sides. Both are drawn for a half size of 1 m; the level controller's own tolerance
    // scales them.
    TargetSquare(bay, 1.0f, glow, PartMaterial("BayHalo", MaterialKind::Transparent, {1.0f, 0.72f, 0.15f, 0.55f}, 0));
    // Low glowing rails beside the bay mark the same stretch: they stay in view beside the car
    // when its body hides the paint.
    GameObject* ticks = GameObject::Create("spotTicks", &bay);
    for (float side : {-1.0f, 1.0f}) {
        Piece(*ticks, "spotGlow", m.unitBox, glow, {side * (w * 0.5f + 0.12f), 0.25f, 0}, {0.06f, 0.5f, 2.0f})
            ->GetComponent<MeshRenderer>()->castShadows = false;
    }
    GameObject* beacon = GameObject::Create("bayBeacon", &bay);
    beacon->transform().SetLocalPosition({0, 3.2f, 0});
    auto* r = Piece(*beacon, "spotGlow", m.chevron, glow, Vec3(0.0f))->GetComponent<MeshRenderer>();
    r->castShadows = false;
    auto* r2 = Piece(*beacon, "spotGlow", m.chevron, glow, Vec3(0.0f), Vec3(1.0f), {0, 90, 0})->GetComponent<MeshRenderer>();
    r2->castShadows = false;
}

void DressGroundArrow(GameObject& mark) {
    auto paint = Mat("BayPaint", {0.95f, 0.95f, 0.95f});
    // Laid flat, pointing along the mark's heading.
    GameObject* o = Piece(mark, "groundArrow", Meshes().groundArrow, paint, {0, 0.012f, 0}, Vec3(2.6f, 2.6f, 1), {90, 0, 0});
    o->GetComponent<MeshRenderer>()->castShadows = false;
}

void DressSign(GameObject& sign, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    // The post stands at the zone's right edge so the car drives past it, not through it.
    GameObject* post = GameObject::Create("signPost", &sign);
    post->transform().SetLocalPosition({3.4f, -0.3f, 0});
    Piece(*post, "post", m.post, Mat("SignPost", {0.55f, 0.56f, 0.58f}, MaterialKind::Opaque, 0.5f), {0, 0, 0});
    Piece(*post, "board", m.board, Mat("SignBlue", {0.1f, 0.3f, 0.8f}), {0, 0.9f, -0.05f});
    float turn = item.type == "sag" ? -90.0f : item.type == "sol" ? 90.0f : 0.0f;
    // Read from behind (the approaching car looks along +Z at the board's -Z face).
    Piece(*post, "arrow", m.arrow, Mat("SignWhite", {0.97f, 0.97f, 0.97f}), {0, 0.9f, -0.08f}, Vec3(1.0f), {0, 0, turn});
}

void Dress(GameObject& prop, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    const std::string& t = item.type;
    if (t == "spot") return DressBay(prop, item);
    if (t == "bay") return DressPaintedBay(prop, item);
    if (t == "arrow") return DressGroundArrow(prop);
    if (t == "pin") {
        auto* r = Piece(prop, "marker", m.pin, Mat("PinGlow", {1.0f, 0.8f, 0.1f}, MaterialKind::Emissive), {0, 0.4f, 0})
                      ->GetComponent<MeshRenderer>();
        r->castShadows = false;
        return;
    }
    if (t == "ileri" || t == "sag" || t == "sol") return DressSign(prop, item);
    Vec3 size = ObstacleSize(item);
    const float base = -size.y * 0.5f;  // obstacles stand centred on their collider
    if (t == "cone") {
        Piece(prop, "cone", m.cone, Mat("ConeOrange", {1.0f, 0.42f, 0.05f}), {0, base + 0.04f, 0});
        Piece(prop, "coneBase", m.coneBase, Mat("ConeBase", {0.1f, 0.1f, 0.1f}), {0, base + 0.02f, 0});
    } else if (t == "barrier") {
        Piece(prop, "barrier", m.unitBox, Mat("BarrierRed", {0.85f, 0.1f, 0.08f}), Vec3(0.0f), size);
        Piece(prop, "stripe", m.unitBox, Mat("BarrierWhite", {0.95f, 0.95f, 0.95f}), Vec3(0.0f), {size.x + 0.02f, size.y * 0.25f, size.z * 0.98f});
    } else if (t == "kerb") {
        Piece(prop, "kerb", m.unitBox, Mat("Kerb", {0.7f, 0.7f, 0.68f}), Vec3(0.0f), size);
    } else if (t == "wall") {
        Piece(prop, "wall", m.unitBox, Mat("Concrete", {0.62f, 0.6f, 0.57f}), Vec3(0.0f), size);
    } else if (t == "pillar") {
        Piece(prop, "pillar", m.unitBox, Mat("Concrete", {0.62f, 0.6f, 0.57f}), Vec3(0.0f), size);
        Piece(prop, "band", m.unitBox, Mat("HazardYellow", {0.95f, 0.75f, 0.05f}), {0, base + 0.3f, 0}, {size.x + 0.02f, 0.6f, size.z + 0.02f});
    } else {
        AddParkedCarLook(prop, item.color, base, item.shape);
    }
}

}  // namespace

GameObject* TargetSquare(GameObject& parent, float half, const std::shared_ptr<Material>& paint,
                         const std::shared_ptr<Material>& overRoof, bool worldAxes) {
    GameObject* square = GameObject::Create("spotSquare", &parent);
    if (worldAxes) square->transform().SetRotation(Quat(1, 0, 0, 0));
    const float line = 0.08f, across = 2 * half + line;
    for (float side : {-half, half}) {
        Line(*square, "spotGlow", paint, {side, 0.018f, 0}, {line, 1, across});
        Line(*square, "spotGlow", paint, {0, 0.018f, side}, {across, 1, line});
    }
    if (!overRoof) return square;
    // Once more just over the roof and see-through: the body hides the paint once the car is on
    // it, and at roof height the square lines up with the roof it is judged against from any
    // camera.
    GameObject* halo = GameObject::Create("spotHalo", square);
    halo->transform().SetLocalPosition({0, 1.55f, 0});
    for (float side : {-half, half}) {
        Line(*halo, "spotHalo", overRoof, {side, 0, 0}, {line, 1, across});
        Line(*halo, "spotHalo", overRoof, {0, 0, side}, {across, 1, line});
    }
    return square;
}

std::shared_ptr<Material> ParkedCarPaint(int colour) {
    static const std::array<std::shared_ptr<Material>, kCarPaletteSize> paints = [] {
        std::array<std::shared_ptr<Material>, kCarPaletteSize> a;
        for (int i = 0; i < kCarPaletteSize; ++i) {
            a[i] = Material::Make("ParkedPaint" + std::to_string(i), MaterialKind::Opaque, Vec4(kPalette[i], 1));
            a[i]->SetFloat("_Glossiness", 0.6f);
        }
        return a;
    }();
    return paints[static_cast<std::size_t>(((colour % kCarPaletteSize) + kCarPaletteSize) % kCarPaletteSize)];
}

std::shared_ptr<Material> ParkedCarDark() { return Mat("ParkedDark", {0.07f, 0.08f, 0.1f}, MaterialKind::Opaque, 0.7f); }

const std::shared_ptr<Mesh>& ParkedCarBody(int shape) {
    return Meshes().carBody[static_cast<std::size_t>(std::clamp(shape, 0, kParkedCarShapes - 1))];
}

const std::shared_ptr<Mesh>& ParkedCarDarkParts(int shape) {
    return Meshes().carDark[static_cast<std::size_t>(std::clamp(shape, 0, kParkedCarShapes - 1))];
}

void AddParkedCarLook(GameObject& parent, int colour, float groundOffset, int shape) {
    Piece(parent, "parkedBody", ParkedCarBody(shape), ParkedCarPaint(colour), {0, groundOffset, 0});
    Piece(parent, "parkedDark", ParkedCarDarkParts(shape), ParkedCarDark(), {0, groundOffset, 0});
}

GameObject* MakeParkedCar(GameObject* parent, const Vec3& position, float heading, int colour, int shape) {
    GameObject* car = GameObject::Create("parkedCar", parent);
    car->transform().SetLocalPose(position, EulerDegrees(Vec3(0, heading, 0)));
    car->SetTag("engel");
    PlacedItem probe;
    probe.type = "car";
    probe.shape = shape;
    Vec3 size = ObstacleSize(probe);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    AddParkedCarLook(*car, colour, 0.0f, shape);
    return car;
}

GameObject* MakeTree(GameObject* parent, const Vec3& ground, float crownScale, const TreeLook& look, MeshKit& solids) {
    GameObject* tree = GameObject::Create("tree", parent);
    tree->transform().SetLocalPosition(ground);
    GameObject* trunk = GameObject::Create("trunk", tree);
    const Vec3 trunkAt(0, look.trunkHeight * 0.5f, 0), crownAt(0, look.crownBase, 0);
    trunk->transform().SetLocalPosition(trunkAt);
    trunk->AddComponent<MeshRenderer>(look.trunk, look.trunkMaterial);
    GameObject* crown = GameObject::Create("crown", tree);
    crown->transform().SetLocalPosition(crownAt);
    crown->transform().SetLocalScale(Vec3(crownScale));
    crown->AddComponent<MeshRenderer>(look.crown, look.crownMaterial);
    solids.Add(*look.trunk, Pose(ground + trunkAt));
    solids.Add(*look.crown, Pose(ground + crownAt, Vec3(0.0f), Vec3(crownScale)));
    return tree;
}

GameObject* MakeSolids(GameObject* parent, const char* name, MeshKit& solids) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetTag("engel");
    if (solids.empty()) return o;
    std::shared_ptr<Mesh> mesh = solids.Build();
    auto* c = o->AddComponent<MeshCollider>();
    for (const MeshVertex& v : mesh->vertices) c->vertices.push_back(v.position);
    for (std::uint32_t i : mesh->indices) c->indices.push_back(static_cast<int>(i));
    return o;
}

void InstallPropLooks() { SetPropDresser(Dress); }

}  // namespace vd
