/*
 * Builds a fixed 3D test scene into a World and gives out the render target of its mirror camera.
 * BuildGallery3D runs one helper per group of objects, and nearly every visible mesh goes through
 * Place, which ties a mesh and a material to a new object. The helpers share nothing but the
 * World. The mirror target is looked up later by object name, so the scene has to be built before
 * Gallery3DMirrorTexture can return a real texture.
 */
#include "scenes/gallery_3d.h"

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"

namespace vd {
namespace {

constexpr int kProps = 3000;

// Position and angles are local to the parent. The Ground and Props roots stay at the origin, so
// for their children local and world coordinates agree. Mesh and material are shared pointers: a
// caller that passes the same ones again shares them between objects instead of copying them.
GameObject* Place(World& w, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  const Vec3& position, const Vec3& euler = Vec3(0.0f), GameObject* parent = nullptr) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// Walks the outline counter-clockwise from the top tip, alternating outer and inner radius, so n
// points give 2n vertices. Star(5, 1.3, 0.55) gives ten, 36 degrees apart, the first at about (0,
// 1.3).
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float a = 3.14159265f * i / points + 3.14159265f / 2;
        float r = i % 2 ? inner : outer;
        out.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return out;
}

// Same scene every run: screenshots compare pixel for pixel.
struct Lcg {
    std::uint32_t state = 12345;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and never rounds up to
        // 1. The first draw from the starting state is about 0.0204.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// The camera, the sun, fog and the tiled ground.
void AddSkyAndGround(World& w) {
    auto& settings = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    settings.fog = FogMode::Linear;
    settings.fogStart = 60;
    // The farthest prop is just under 198 from the origin, about 220 from the camera, so it is
    // still short of full fog.
    settings.fogEnd = 230;

    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 7, -22});
    cam->transform().LookAt({0, 1.5f, 0});
    Camera* main = cam->AddComponent<Camera>();
    main->farClipPlane = 400;

    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -40, 0});
    Light* sunLight = sun->AddComponent<Light>();
    sunLight->shadows = true;
    sunLight->intensity = 1.0f;

    auto ground = Material::Make("Ground", MaterialKind::Opaque, {0.46f, 0.58f, 0.40f, 1});
    // Tiles rather than one sheet: the ones out of view are culled and only the few near the
    // lamps pay for point lights.
    auto tile = Mesh::Plane(40, 40);
    GameObject* groundRoot = w.CreateObject("Ground");
    for (int x = -7; x < 7; ++x) {
        // The offset of 20 keeps the grid symmetric about the origin: positions run from -260 to
        // 260 in steps of 40, 196 tiles in all, beyond the outermost props.
        for (int z = -7; z < 7; ++z) Place(w, "Tile", tile, ground, {x * 40.0f + 20, 0, z * 40.0f + 20}, Vec3(0.0f), groundRoot);
    }
}

// One of each mesh builder along a row facing the camera.
void AddShapeRow(World& w) {
    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec4 color;
        Vec3 position;
        Vec3 euler;
    };
    // Heights depend on where each mesh has its origin. The boxes and the cylinder are raised by
    // half their height, while the cone and the wedge are placed at 0.
    const Shape shapes[] = {
        {"Box", Mesh::Box({2, 2, 2}), {0.85f, 0.18f, 0.16f, 1}, {-12, 1, 0}, {0, 20, 0}},
        {"RoundedBox", Mesh::RoundedBox({2.4f, 1.4f, 2}, 0.4f, 3), {0.95f, 0.62f, 0.15f, 1}, {-8, 0.7f, 0}, {0, -15, 0}},
        {"Cylinder", Mesh::Cylinder(1, 2.4f, 20), {0.20f, 0.55f, 0.90f, 1}, {-4, 1.2f, 0}, {0, 0, 0}},
        {"Cone", Mesh::Cone(1.1f, 2.6f, 16), {0.30f, 0.75f, 0.35f, 1}, {0, 0, 0}, {0, 0, 0}},
        {"Wedge", Mesh::Wedge({2, 1.5f, 3}), {0.70f, 0.40f, 0.85f, 1}, {4, 0, 0}, {0, 30, 0}},
        {"Torus", Mesh::Torus(1.0f, 0.35f, 28, 14), {0.95f, 0.85f, 0.30f, 1}, {8, 1.4f, 0}, {-70, 0, 0}},
        {"Star", Mesh::Extrude(Star(5, 1.3f, 0.55f), 0.5f), {0.90f, 0.35f, 0.55f, 1}, {12, 1.4f, 0}, {0, 10, 0}},
    };
    for (const Shape& s : shapes) {
        auto mat = Material::Make(s.name, MaterialKind::Opaque, s.color);
        mat->SetFloat("_Glossiness", 0.35f);
        Place(w, s.name, s.mesh, mat, s.position, s.euler);
    }
}

// Tinted glass in front of the row (two panes share one material) and an unlit neon bar.
void AddGlassAndNeon(World& w) {
    auto glass = Material::Make("Glass", MaterialKind::Transparent, {0.55f, 0.80f, 0.95f, 1});
    glass->SetColor("_TintColor", {0.6f, 0.9f, 1.0f, 0.35f});
    glass->SetFloat("_Glossiness", 0.8f);
    auto pane = Mesh::Box({3, 2.2f, 0.08f});
    Place(w, "GlassLeft", pane, glass, {-6, 1.1f, -3.5f}, {0, 10, 0});
    Place(w, "GlassRight", pane, glass, {6, 1.1f, -3.5f}, {0, -10, 0});

    // Neon: unlit, so its colour on screen is its own colour.
    auto neon = Material::Make("Neon", MaterialKind::Emissive, {1.0f, 0.2f, 0.8f, 1});
    Place(w, "NeonBar", Mesh::Box({3, 0.5f, 0.5f}), neon, {10, 3.6f, -2});
}

// A dim corner lit by lamps: emissive bulbs with point lights.
void AddLampCorner(World& w) {
    auto wall = Material::Make("Wall", MaterialKind::Opaque, {0.55f, 0.55f, 0.60f, 1});
    Place(w, "CornerBack", Mesh::Box({8, 4, 0.4f}), wall, {-20, 2, 8});
    Place(w, "CornerSide", Mesh::Box({0.4f, 4, 8}), wall, {-24, 2, 4});
    const Vec4 lampColors[] = {{1.0f, 0.55f, 0.2f, 1}, {0.3f, 0.6f, 1.0f, 1}, {0.4f, 1.0f, 0.5f, 1}};
    for (int i = 0; i < 3; ++i) {
        // The lamps stand at x -22, -19.5 and -17, 1.3 in front of the back wall's face, so a
        // range of 6 reaches it from each of them.
        Vec3 p(-22 + i * 2.5f, 2.6f, 6.5f);
        // One material per bulb, because each bulb takes the colour of its own light.
        auto bulbMat = Material::Make("Bulb", MaterialKind::Emissive, lampColors[i]);
        GameObject* bulb = Place(w, "Lamp", Mesh::Cylinder(0.18f, 0.4f, 10), bulbMat, p);
        bulb->GetComponent<MeshRenderer>()->castShadows = false;
        Light* l = bulb->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = lampColors[i];
        l->intensity = 2.0f;
        l->range = 6;
    }
}

// The rear-view mirror's idea: a camera looking back at the row, shown on a screen.
void AddMirrorScreen(World& w) {
    // Gallery3DMirrorTexture finds the camera by this name, so the two must change together.
    GameObject* mirror = w.CreateObject("MirrorCamera");
    mirror->transform().SetPosition({0, 3, 14});
    mirror->transform().LookAt({0, 1, 0});
    Camera* mirrorCam = mirror->AddComponent<Camera>();
    mirrorCam->depth = -1;
    mirrorCam->farClipPlane = 80;
    // Twice as wide as high, like the 6 by 3 board that shows it, so the picture is not stretched.
    std::uint32_t target = mirrorCam->SetTargetTexture(320, 160);
    auto screen = Material::Make("MirrorScreen", MaterialKind::Emissive, {1, 1, 1, 1});
    screen->SetTexture("_MainTex", TextureRef{nullptr, target});
    GameObject* board = Place(w, "MirrorScreen", Mesh::Box({6, 3, 0.1f}), screen, {0, 5.2f, 6});
    board->GetComponent<MeshRenderer>()->castShadows = false;
}

// A number plate with Turkish letters.
void AddPlate(World& w) {
    auto plateMat = Material::Make("Plate", MaterialKind::Opaque, {0.96f, 0.96f, 0.94f, 1});
    GameObject* plate = Place(w, "Plate", Mesh::RoundedBox({4.4f, 1.1f, 0.08f}, 0.04f, 2), plateMat, {-2.5f, 1.1f, -6}, {0, 0, 0});
    GameObject* text = w.CreateObject("PlateText", plate);
    // The plate is 0.08 thick, so its face is at -0.04. The text sits 0.01 in front of that, on
    // the side towards the main camera.
    text->transform().SetLocalPosition({0, 0, -0.05f});
    TextMesh* tm = text->AddComponent<TextMesh>("VELMORA GAMES\nÇĞİÖŞÜ çğıöşü");
    tm->SetCharacterSize(0.42f);
    tm->SetColor({0.05f, 0.08f, 0.25f, 1});
}

// Props: few meshes and materials, many copies, so they go down in a handful of batches.
void AddProps(World& w) {
    auto tree = Mesh::Cone(0.9f, 2.8f, 6, false);
    auto crate = Mesh::Box({1, 1, 1});
    std::shared_ptr<Material> propMats[] = {
        Material::Make("PropGreen", MaterialKind::Opaque, {0.22f, 0.52f, 0.28f, 1}),
        Material::Make("PropDark", MaterialKind::Opaque, {0.16f, 0.40f, 0.30f, 1}),
        Material::Make("PropCrate", MaterialKind::Opaque, {0.62f, 0.48f, 0.32f, 1}),
    };
    GameObject* props = w.CreateObject("Props");
    Lcg rng;
    for (int i = 0; i < kProps; ++i) {
        // Each prop takes four draws in a fixed order: angle, radius, scale, yaw. Adding, removing
        // or reordering one moves every later prop and changes the reference picture.
        float angle = rng.Next() * 6.2831853f;
        // Starting at 28 keeps the props outside the lamp corner, whose far edge is about 25.5
        // from the origin, and behind the main camera's own distance of 22.
        float radius = 28 + rng.Next() * 170;
        Vec3 p(std::cos(angle) * radius, 0, std::sin(angle) * radius);
        // Every fourth prop is a crate, 750 of the 3000. The other indices alternate by parity,
        // which gives 1500 green trees and 750 dark ones.
        bool isCrate = i % 4 == 3;
        float s = 0.7f + rng.Next() * 0.9f;
        // A crate is lifted by half its scaled height to rest on the ground: at scale 1.2 it goes
        // up 0.6. Trees stay at 0, as the cone in the row does.
        GameObject* o = Place(w, isCrate ? "Crate" : "Tree", isCrate ? crate : tree, propMats[isCrate ? 2 : i % 2],
                              p + Vec3(0, isCrate ? 0.5f * s : 0, 0), {0, rng.Next() * 360, 0}, props);
        o->transform().SetLocalScale(Vec3(s));
    }
}

}  // namespace

void BuildGallery3D(World& w) {
    AddSkyAndGround(w);
    AddShapeRow(w);
    AddGlassAndNeon(w);
    AddLampCorner(w);
    AddMirrorScreen(w);
    AddPlate(w);
    AddProps(w);
}

// Searches afresh on each call and caches nothing, so a rebuilt scene gives its current target.
std::uint32_t Gallery3DMirrorTexture() {
    GameObject* o = GameObject::Find("MirrorCamera");
    Camera* c = o ? o->GetComponent<Camera>() : nullptr;
    return c ? c->targetTexture() : 0;
}

}  // namespace vd
