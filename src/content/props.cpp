#include "content/props.h"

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
    std::shared_ptr<Mesh> unitBox, line, cone, coneBase, carBody, carDark, pin, post, board, arrow;
};

const PropMeshes& Meshes() {
    static const PropMeshes m = [] {
        PropMeshes p;
        p.unitBox = Mesh::Box({1, 1, 1});
        p.line = Mesh::Box({1, 0.01f, 1});
        p.cone = Mesh::Cone(0.2f, 0.7f, 10);
        p.coneBase = Mesh::Box({0.42f, 0.04f, 0.42f});
        MeshKit body, dark;
        body.Add(Mesh::RoundedBox({1.8f, 0.62f, 4.4f}, 0.14f, 2), Pose({0, 0.55f, 0}));
        body.Add(Mesh::RoundedBox({1.5f, 0.12f, 2.0f}, 0.05f, 2), Pose({0, 1.38f, -0.3f}));
        dark.Add(Mesh::Box({1.52f, 0.5f, 1.9f}), Pose({0, 1.1f, -0.3f}));  // the windows band
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {-1.35f, 1.35f}) dark.Add(Mesh::Cylinder(0.33f, 0.24f, 12), Pose({x, 0.33f, z}, {0, 0, 90}));
        }
        p.carBody = body.Build();
        p.carDark = dark.Build();
        MeshKit pin;
        pin.Add(Mesh::Cone(0.3f, 0.5f, 8), Pose({0, 0, 0}));
        pin.Add(Mesh::Cone(0.3f, 0.5f, 8), Pose({0, 0, 0}, {180, 0, 0}));
        p.pin = pin.Build();
        p.post = Mesh::Cylinder(0.05f, 2.4f, 8);
        p.board = Mesh::Box({0.9f, 0.9f, 0.04f});
        // An arrow pointing up the board; turned for right and left.
        p.arrow = Mesh::Extrude({{0, 0.34f}, {0.26f, 0.06f}, {0.1f, 0.06f}, {0.1f, -0.32f}, {-0.1f, -0.32f}, {-0.1f, 0.06f}, {-0.26f, 0.06f}}, 0.02f);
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

void DressBay(GameObject& bay, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    auto paint = Mat("BayPaint", {0.95f, 0.95f, 0.95f});
    float w = item.height > 0 ? item.height : 2.8f, l = item.length > 0 ? item.length : 5.4f;
    const float t = 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        Piece(bay, "bayLine", m.line, paint, {side * w * 0.5f, 0.012f, 0}, {t, 1, l})->GetComponent<MeshRenderer>()->castShadows = false;
        Piece(bay, "bayLine", m.line, paint, {0, 0.012f, side * l * 0.5f}, {w + t, 1, t})->GetComponent<MeshRenderer>()->castShadows = false;
    }
}

void DressSign(GameObject& sign, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    // The post stands at the zone's right edge so the car drives past it, not through it.
    GameObject* post = GameObject::Create("signPost", &sign);
    post->transform().SetLocalPosition({2.7f, -0.3f, 0});
    Piece(*post, "post", m.post, Mat("SignPost", {0.55f, 0.56f, 0.58f}, MaterialKind::Opaque, 0.5f), {0, 0, 0});
    Piece(*post, "board", m.board, Mat("SignBlue", {0.1f, 0.3f, 0.8f}), {0, 0.9f, -0.05f});
    float turn = item.type == "sag" ? -90.0f : item.type == "sol" ? 90.0f : 0.0f;
    // Read from behind (the approaching car looks along +Z at the board's -Z face).
    Piece(*post, "arrow", m.arrow, Mat("SignWhite", {0.97f, 0.97f, 0.97f}), {0, 0.9f, -0.08f}, Vec3(1.0f), {0, 0, turn});
}

void Dress(GameObject& prop, const PlacedItem& item) {
    const PropMeshes& m = Meshes();
    const std::string& t = item.type;
    if (t == "bay") return DressBay(prop, item);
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
        AddParkedCarLook(prop, item.color, base);
    }
}

}  // namespace

void AddParkedCarLook(GameObject& parent, int colour, float groundOffset) {
    const PropMeshes& m = Meshes();
    int c = ((colour % kCarPaletteSize) + kCarPaletteSize) % kCarPaletteSize;
    static const std::array<std::shared_ptr<Material>, kCarPaletteSize> paints = [] {
        std::array<std::shared_ptr<Material>, kCarPaletteSize> a;
        for (int i = 0; i < kCarPaletteSize; ++i) {
            a[i] = Material::Make("ParkedPaint" + std::to_string(i), MaterialKind::Opaque, Vec4(kPalette[i], 1));
            a[i]->SetFloat("_Glossiness", 0.6f);
        }
        return a;
    }();
    Piece(parent, "parkedBody", m.carBody, paints[c], {0, groundOffset, 0});
    Piece(parent, "parkedDark", m.carDark, Mat("ParkedDark", {0.07f, 0.08f, 0.1f}, MaterialKind::Opaque, 0.7f), {0, groundOffset, 0});
}

GameObject* MakeParkedCar(GameObject* parent, const Vec3& position, float heading, int colour) {
    GameObject* car = GameObject::Create("parkedCar", parent);
    car->transform().SetLocalPose(position, EulerDegrees(Vec3(0, heading, 0)));
    car->SetTag("engel");
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.45f, 4.4f};
    box->center = {0, 0.72f, 0};
    AddParkedCarLook(*car, colour);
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
