/*
 * Builds seated driver figures from simple boxes and cylinders, coloured by a table with one row
 * per driver. The meshes are made on first use and shared between figures, while the materials are
 * made per figure. DefaultDrivers wraps each row in a function that builds it on demand.
 * AddAllDrivers calls every builder, so a car carries the whole set and can switch between
 * figures, whereas DriverInstantiate::Awake creates just the stored choice under its own
 * transform.
 */
#include "garage/driver_instantiate.h"

#include <string>

#include "content/car_parts.h"
#include "content/mesh_kit.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd {
namespace {

enum class Head { Bald, Short, Long, Cap, Helmet, Beanie, Bun, Mohawk };

// The hair colour also paints the cap, helmet or beanie when the head has one, since these are
// built as the hair mesh.
struct Figure {
    const char* name;
    Vec3 skin, shirt, hair;
    Head head;
};

// The row number is the driver index used by the stored selection, so reordering rows changes
// which figure a player gets. Too few rows would leave entries with a null name.
const Figure kFigures[CarCatalogue::kDrivers] = {
    {"Driver_0", {0.87f, 0.68f, 0.55f}, {0.15f, 0.30f, 0.65f}, {0.20f, 0.13f, 0.08f}, Head::Short},
    {"Driver_1", {0.62f, 0.43f, 0.30f}, {0.80f, 0.15f, 0.15f}, {0.05f, 0.05f, 0.05f}, Head::Cap},
    {"Driver_2", {0.95f, 0.80f, 0.70f}, {0.95f, 0.95f, 0.95f}, {0.85f, 0.70f, 0.30f}, Head::Long},
    {"Driver_3", {0.40f, 0.27f, 0.18f}, {0.20f, 0.55f, 0.25f}, {0.05f, 0.05f, 0.05f}, Head::Bald},
    {"Driver_4", {0.87f, 0.68f, 0.55f}, {0.10f, 0.10f, 0.12f}, {0.90f, 0.90f, 0.92f}, Head::Helmet},
    {"Driver_5", {0.75f, 0.55f, 0.40f}, {0.95f, 0.60f, 0.10f}, {0.35f, 0.10f, 0.45f}, Head::Beanie},
    {"Driver_6", {0.95f, 0.80f, 0.70f}, {0.55f, 0.20f, 0.60f}, {0.60f, 0.15f, 0.05f}, Head::Bun},
    {"Driver_7", {0.62f, 0.43f, 0.30f}, {0.10f, 0.60f, 0.70f}, {0.10f, 0.80f, 0.30f}, Head::Mohawk},
    {"Driver_8", {0.87f, 0.68f, 0.55f}, {0.45f, 0.45f, 0.48f}, {0.85f, 0.10f, 0.10f}, Head::Helmet},
    {"Driver_9", {0.40f, 0.27f, 0.18f}, {0.95f, 0.85f, 0.20f}, {0.10f, 0.08f, 0.06f}, Head::Short},
    {"Driver_10", {0.95f, 0.80f, 0.70f}, {0.05f, 0.20f, 0.15f}, {0.95f, 0.95f, 0.95f}, Head::Cap},
};

// Figures are modelled at full size, then shrunk to sit under the hatchback's low roof.
std::shared_ptr<Mesh> Seated(const std::shared_ptr<Mesh>& m) {
    MeshKit k;
    // Scaling is about the origin, which lies on the seat cushion, so the figure shrinks towards
    // the seat and does not float: the head's centre drops from 0.69 to 0.621.
    k.Add(*m, Pose(Vec3(0.0f), Vec3(0.0f), Vec3(0.9f)));
    return k.Build();
}

struct FigureMeshes {
    std::shared_ptr<Mesh> clothes, skin;
};

// Sitting: the origin is on the seat cushion, facing +Z with hands on the wheel.
const FigureMeshes& Body() {
    // Built once and shared by all figures. Clothes and skin are separate meshes because each
    // takes its own material.
    static const FigureMeshes m = [] {
        FigureMeshes f;
        MeshKit clothes, skin;
        clothes.Add(Mesh::RoundedBox({0.36f, 0.46f, 0.22f}, 0.07f, 2), Pose({0, 0.3f, -0.05f}, {-8, 0, 0}));
        for (float side : {-1.0f, 1.0f}) {
            clothes.Add(Mesh::RoundedBox({0.14f, 0.14f, 0.46f}, 0.05f, 2), Pose({side * 0.1f, 0.05f, 0.18f}));
            // The yaw changes sign with the side, so both arms turn inwards, from 0.2 off the
            // centre line towards the hands at 0.16.
            clothes.Add(Mesh::RoundedBox({0.09f, 0.09f, 0.34f}, 0.035f, 2), Pose({side * 0.2f, 0.42f, 0.12f}, {30, side * -12, 0}));
            skin.Add(Mesh::RoundedBox({0.07f, 0.07f, 0.08f}, 0.03f, 2), Pose({side * 0.16f, 0.36f, 0.3f}));
        }
        skin.Add(Mesh::Cylinder(0.05f, 0.08f, 8), Pose({0, 0.56f, -0.04f}));
        skin.Add(Mesh::RoundedBox({0.19f, 0.23f, 0.21f}, 0.08f, 2), Pose({0, 0.69f, -0.03f}));
        f.clothes = Seated(clothes.Build());
        f.skin = Seated(skin.Build());
        return f;
    }();
    return m;
}

std::shared_ptr<Mesh> HeadMesh(Head h) {
    MeshKit k;
    // This is the centre of the head box in Body, not its upper face. The pieces below are placed
    // from it, so moving the head there means changing this too.
    const Vec3 top(0, 0.69f, -0.03f);
    switch (h) {
        // Null tells BuildFigure to leave out the hair object.
        case Head::Bald: return nullptr;
        case Head::Short: k.Add(Mesh::RoundedBox({0.2f, 0.08f, 0.22f}, 0.04f, 2), Pose(top + Vec3(0, 0.1f, -0.005f))); break;
        case Head::Long:
            k.Add(Mesh::RoundedBox({0.21f, 0.08f, 0.22f}, 0.04f, 2), Pose(top + Vec3(0, 0.1f, -0.005f)));
            // Hangs behind the head from 0.8 down to 0.5, lower than the head box, which ends at
            // 0.575.
            k.Add(Mesh::RoundedBox({0.21f, 0.3f, 0.08f}, 0.03f, 2), Pose(top + Vec3(0, -0.04f, -0.1f)));
            break;
        case Head::Cap:
            k.Add(Mesh::RoundedBox({0.21f, 0.08f, 0.22f}, 0.04f, 2), Pose(top + Vec3(0, 0.11f, 0)));
            // The peak: centred 0.14 ahead of the head's centre, it sticks out about 0.095 past
            // the face, as +Z is forward.
            k.Add(Mesh::Box({0.18f, 0.015f, 0.12f}), Pose(top + Vec3(0, 0.08f, 0.14f)));
            break;
        case Head::Helmet:
            // Larger than the 0.19 x 0.23 x 0.21 head in every direction, so it encloses all but
            // the lowest centimetre.
            k.Add(Mesh::RoundedBox({0.25f, 0.27f, 0.27f}, 0.11f, 3), Pose(top + Vec3(0, 0.03f, -0.01f)));
            break;
        case Head::Beanie: k.Add(Mesh::RoundedBox({0.21f, 0.13f, 0.22f}, 0.06f, 2), Pose(top + Vec3(0, 0.12f, 0))); break;
        case Head::Bun:
            k.Add(Mesh::RoundedBox({0.2f, 0.07f, 0.22f}, 0.035f, 2), Pose(top + Vec3(0, 0.1f, -0.005f)));
            k.Add(Mesh::RoundedBox({0.09f, 0.09f, 0.09f}, 0.04f, 2), Pose(top + Vec3(0, 0.12f, -0.12f)));
            break;
        case Head::Mohawk: k.Add(Mesh::Box({0.05f, 0.1f, 0.22f}), Pose(top + Vec3(0, 0.14f, 0))); break;
    }
    return Seated(k.Build());
}

GameObject* BuildFigure(const Figure& f) {
    const FigureMeshes& body = Body();
    GameObject* root = GameObject::Create(f.name);
    std::string n = f.name;
    auto mat = [&](const char* part, const Vec3& c) {
        // The figure's name is part of the material name, as in "Driver_3Shirt", which keeps
        // figures with different colours apart. The joined string lives until the call returns.
        return PartMaterial((n + part).c_str(), MaterialKind::Opaque, Vec4(c, 1), 0.15f);
    };
    GameObject::Create("clothes", root)->AddComponent<MeshRenderer>(body.clothes, mat("Shirt", f.shirt));
    GameObject::Create("skin", root)->AddComponent<MeshRenderer>(body.skin, mat("Skin", f.skin));
    // One slot per Head value, filled when a figure first needs it; a new Head value needs a
    // larger array. Figures with the same head share the mesh and differ only in material.
    static std::shared_ptr<Mesh> heads[8];
    auto& head = heads[static_cast<int>(f.head)];
    if (!head) head = HeadMesh(f.head);
    if (head) GameObject::Create("hair", root)->AddComponent<MeshRenderer>(head, mat("Hair", f.hair));
    return root;
}

}  // namespace

const Drivers& DefaultDrivers() {
    static const Drivers d = [] {
        Drivers out;
        // Capturing f by reference is sound because it refers to a row of kFigures, which lives as
        // long as the program.
        for (const Figure& f : kFigures) out.drivers.push_back([&f] { return BuildFigure(f); });
        return out;
    }();
    return d;
}

DriverLook DriverLookOf(int index) {
    // Uses the same table as the figures, so a picture drawn from these colours matches the driver
    // in the car.
    const Figure& f = kFigures[ClampSelection(index, CarCatalogue::kDrivers)];
    return {f.skin, f.shirt, f.hair};
}

void AddAllDrivers(PlayerCarParts& parts, const Drivers& drivers) {
    GameObject* seat = parts.driverSeat.get();
    if (!seat) return;
    // Cleared only once a seat is known; without one the existing list is left alone.
    parts.drivers.clear();
    for (std::size_t i = 0; i < drivers.drivers.size(); ++i) {
        GameObject* figure = drivers.drivers[i] ? drivers.drivers[i]() : nullptr;
        if (!figure) continue;
        figure->transform().SetParent(&seat->transform(), false);
        // Puts the figure's origin exactly on the seat, facing the way the seat does.
        figure->transform().SetLocalPose(Vec3(0.0f), QuatIdentity());
        // Only the first builder's figure starts visible; ShowOnly can later switch to another
        // through parts.drivers.
        figure->SetActive(i == 0);
        parts.drivers.push_back(figure->handle());
    }
}

void DriverInstantiate::Awake() {
    driverIndex = ClampSelection(Prefs::GetInt(Keys::driver.name, Keys::driver.def), static_cast<int>(drivers.drivers.size()));
    // The empty test has to come first, since the index is 0 or more even when there is nothing to
    // index.
    if (drivers.drivers.empty() || !drivers.drivers[driverIndex]) return;
    Transform& seat = transform();
    GameObject* figure = gameObject().world().Instantiate(drivers.drivers[driverIndex], &seat, seat.position(), seat.rotation());
    // A zero local pose seats the figure on this object, whatever offset its builder gave the
    // root.
    if (figure) figure->transform().SetLocalPose(Vec3(0.0f), QuatIdentity());
}

}  // namespace vd
