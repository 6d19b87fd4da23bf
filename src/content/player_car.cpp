#include "content/player_car.h"

#include <cmath>
#include <string>

#include "content/car_parts.h"
#include "content/mesh_kit.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kArchRadius = 0.42f;
constexpr float kAxle = 1.3f;

struct CarMeshes {
    std::shared_ptr<Mesh> body, glass, trim, interior, headlights, taillights, stop, reverse, signalL, signalR,
        tyre, plate, gaugeFace, needle, wiperArm, mirror;
};

// Wheel arches cut into the side profile so the tyres show.
void Arch(std::vector<Vec2>& out, float z, float bottom) {
    const float cy = -0.06f;
    const float a0 = std::asin((bottom - cy) / kArchRadius);  // where the arch meets the sill
    for (int i = 0; i <= 10; ++i) {
        float a = (kPi - a0) + (2 * a0 - kPi) * i / 10.0f;
        out.push_back({z + std::cos(a) * kArchRadius, cy + std::sin(a) * kArchRadius});
    }
}

CarMeshes BuildMeshes() {
    CarMeshes m;
    const float sill = -0.12f;
    {
        std::vector<Vec2> side{{-2.1f, sill}};
        Arch(side, -kAxle, sill);
        Arch(side, kAxle, sill);
        side.insert(side.end(), {{2.05f, sill}, {2.2f, 0.0f}, {2.22f, 0.3f}, {2.12f, 0.5f}, {1.55f, 0.6f}, {1.0f, 0.62f},
                                 {-1.95f, 0.68f}, {-2.12f, 0.62f}, {-2.2f, 0.35f}, {-2.18f, 0.0f}});
        MeshKit body;
        body.Add(*SideProfile(side, 1.8f), Mat4(1.0f));
        // Shoulders: a softer top edge than the bare extrusion gives.
        body.Add(Mesh::RoundedBox({1.74f, 0.12f, 3.0f}, 0.05f, 2), Pose({0, 0.61f, -0.45f}, {-1.2f, 0, 0}));
        body.Add(Mesh::RoundedBox({1.56f, 0.06f, 1.62f}, 0.03f, 2), Pose({0, 1.14f, -0.65f}));
        const float aLen = std::hypot(0.88f, 0.5f), aTilt = std::atan2(0.5f, 0.88f) * 180 / kPi;
        const float cLen = std::hypot(0.53f, 0.44f), cTilt = std::atan2(0.44f, 0.53f) * 180 / kPi;
        for (float side : {-1.0f, 1.0f}) {
            body.Add(Mesh::Box({0.06f, 0.05f, aLen}), Pose({side * 0.745f, 0.87f, 0.56f}, {aTilt, 0, 0}));
            body.Add(Mesh::Box({0.05f, 0.48f, 0.09f}), Pose({side * 0.745f, 0.88f, -0.45f}));
            body.Add(Mesh::Box({0.06f, 0.05f, cLen}), Pose({side * 0.745f, 0.9f, -1.68f}, {-cTilt, 0, 0}));
            body.Add(Mesh::Box({0.06f, 0.3f, 0.3f}), Pose({side * 0.745f, 0.84f, -1.55f}, {-cTilt * 0.5f, 0, 0}));
        }
        m.body = body.Build();
    }
    m.glass = SideProfile({{1.0f, 0.6f}, {0.12f, 1.12f}, {-1.42f, 1.12f}, {-1.96f, 0.66f}}, 1.48f);
    {
        MeshKit trim;
        trim.Add(Mesh::RoundedBox({1.84f, 0.24f, 0.26f}, 0.08f, 2), Pose({0, 0.0f, 2.1f}));
        trim.Add(Mesh::RoundedBox({1.84f, 0.24f, 0.26f}, 0.08f, 2), Pose({0, 0.02f, -2.1f}));
        trim.Add(Mesh::Box({0.9f, 0.14f, 0.04f}), Pose({0, 0.3f, 2.2f}));
        trim.Add(Mesh::Box({1.7f, 0.05f, 3.6f}), Pose({0, -0.11f, 0}));
        trim.Add(Mesh::Box({1.46f, 0.035f, 0.05f}), Pose({0, 0.67f, -1.95f}));  // hatch glass foot
        trim.Add(Mesh::Box({1.46f, 0.035f, 0.05f}), Pose({0, 0.62f, 1.0f}));   // windscreen foot
        for (float side : {-1.0f, 1.0f}) {
            trim.Add(Mesh::RoundedBox({0.16f, 0.1f, 0.12f}, 0.04f, 2), Pose({side * 0.95f, 0.74f, 0.88f}));
            // Window rubber along the beltline.
            trim.Add(Mesh::Box({0.04f, 0.035f, 2.9f}), Pose({side * 0.74f, 0.63f, -0.48f}, {-1.2f, 0, 0}));
            trim.Add(Mesh::Box({0.02f, 0.03f, 0.14f}), Pose({side * 0.905f, 0.5f, 0.1f}));
            trim.Add(Mesh::Box({0.02f, 0.03f, 0.14f}), Pose({side * 0.905f, 0.52f, -0.8f}));
        }
        m.trim = trim.Build();
    }
    {
        MeshKit in;
        for (float x : {-0.38f, 0.38f}) {
            in.Add(Mesh::RoundedBox({0.48f, 0.14f, 0.5f}, 0.05f, 2), Pose({x, 0.3f, -0.25f}));
            in.Add(Mesh::RoundedBox({0.48f, 0.62f, 0.14f}, 0.05f, 2), Pose({x, 0.62f, -0.55f}, {-12, 0, 0}));
        }
        in.Add(Mesh::RoundedBox({1.4f, 0.5f, 0.4f}, 0.06f, 2), Pose({0, 0.5f, -1.2f}, {-8, 0, 0}));
        in.Add(Mesh::RoundedBox({1.46f, 0.16f, 0.34f}, 0.05f, 2), Pose({0, 0.68f, 0.78f}));
        in.Add(Mesh::Torus(0.17f, 0.02f, 16, 5), Pose({-0.38f, 0.82f, 0.42f}, {-65, 0, 0}));
        in.Add(Mesh::Box({0.3f, 0.02f, 0.03f}), Pose({-0.38f, 0.82f, 0.42f}, {-65, 0, 0}));
        in.Add(Mesh::Cylinder(0.03f, 0.3f, 6), Pose({-0.38f, 0.76f, 0.55f}, {-65, 0, 0}));
        m.interior = in.Build();
    }
    auto pair = [](Vec3 size, Vec3 p) {
        MeshKit k;
        k.Add(Mesh::Box(size), Pose(p));
        k.Add(Mesh::Box(size), Pose({-p.x, p.y, p.z}));
        return k.Build();
    };
    m.headlights = pair({0.36f, 0.1f, 0.06f}, {0.6f, 0.42f, 2.14f});
    m.taillights = pair({0.3f, 0.1f, 0.06f}, {0.62f, 0.5f, -2.15f});
    m.stop = pair({0.3f, 0.1f, 0.02f}, {0.62f, 0.5f, -2.185f});
    {
        MeshKit k;
        k.Add(Mesh::Box({0.14f, 0.06f, 0.02f}), Pose({-0.35f, 0.04f, -2.235f}));
        m.reverse = k.Build();
    }
    for (float side : {-1.0f, 1.0f}) {
        MeshKit k;
        k.Add(Mesh::Box({0.1f, 0.07f, 0.06f}), Pose({side * 0.84f, 0.42f, 2.1f}));
        k.Add(Mesh::Box({0.1f, 0.06f, 0.03f}), Pose({side * 0.84f, 0.5f, -2.165f}));
        k.Add(Mesh::Box({0.02f, 0.03f, 0.08f}), Pose({side * 0.905f, 0.36f, 1.62f}));
        (side < 0 ? m.signalL : m.signalR) = k.Build();
    }
    {
        MeshKit k;
        k.Add(Mesh::Cylinder(0.33f, 0.22f, 18), Pose(Vec3(0.0f), {0, 0, 90}));
        m.tyre = k.Build();
    }
    m.plate = Mesh::RoundedBox({0.52f, 0.13f, 0.02f}, 0.01f, 1);
    {
        MeshKit k;
        k.Add(Mesh::Cylinder(0.065f, 0.01f, 16), Pose(Vec3(0.0f), {90, 0, 0}));
        m.gaugeFace = k.Build();
    }
    {
        // Points down and to the right before the needle's half turn about its vertical,
        // so at zero it rests at the lower left of the dial as the driver sees it.
        MeshKit k;
        k.Add(Mesh::Box({0.006f, 0.05f, 0.004f}), Pose(Vec3(0.707f, -0.707f, 0) * 0.022f, {0, 0, 225}));
        m.needle = k.Build();
    }
    {
        MeshKit k;
        k.Add(Mesh::Box({0.55f, 0.012f, 0.012f}), Pose({0.275f, 0, 0.02f}));
        k.Add(Mesh::Box({0.5f, 0.02f, 0.02f}), Pose({0.3f, 0, 0.03f}));
        m.wiperArm = k.Build();
    }
    m.mirror = Mesh::RoundedBox({0.22f, 0.07f, 0.03f}, 0.012f, 1);
    return m;
}

const CarMeshes& Meshes() {
    static const CarMeshes meshes = BuildMeshes();
    return meshes;
}

GameObject* Child(GameObject* parent, const char* name, const Vec3& p, const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPose(p, EulerDegrees(euler));
    return o;
}

MeshRenderer* Draw(GameObject* o, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, bool shadows = true) {
    auto* r = o->AddComponent<MeshRenderer>(mesh, mat);
    r->castShadows = shadows;
    return r;
}

GameObject* Lamp(GameObject* car, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat) {
    GameObject* o = Child(car, name, Vec3(0.0f));
    Draw(o, mesh, mat, false);
    o->SetActive(false);
    return o;
}

TextMesh* Plate(GameObject* car, const char* name, const Vec3& p, float yaw) {
    const CarMeshes& m = Meshes();
    GameObject* board = Child(car, name, p, {0, yaw, 0});
    Draw(board, m.plate, PartMaterial("PlateBoard", MaterialKind::Opaque, {0.95f, 0.95f, 0.92f, 1}, 0.2f), false);
    GameObject* text = Child(board, (std::string(name) + "_text").c_str(), {0, 0, -0.012f});
    auto* t = text->AddComponent<TextMesh>(std::string(Keys::plaka.def));
    t->SetCharacterSize(0.075f);
    t->SetColor({0.05f, 0.07f, 0.2f, 1});
    return t;
}

// Wiper arms and the mirror's housing.
std::shared_ptr<Material> Black() { return PartMaterial("PartBlack", MaterialKind::Opaque, {0.06f, 0.06f, 0.07f, 1}, 0.35f); }

// The physical car: body, colliders and the vehicle package's controller with this car's
// set-up, and its engine sound's speeds.
VehicleController* AddChassis(GameObject* car, PlayerCarParts& p) {
    car->AddComponent<Rigidbody>();
    auto* hull = car->AddComponent<BoxCollider>();
    hull->size = Vec3(1.8f, 0.74f, 4.35f);
    hull->center = Vec3(0, 0.27f, 0);
    auto* cabin = car->AddComponent<BoxCollider>();
    cabin->size = Vec3(1.5f, 0.5f, 2.1f);
    cabin->center = Vec3(0, 0.88f, -0.45f);
    auto* controller = car->AddComponent<VehicleController>();
    controller->chassis.mass = 1250.0f;
    controller->steering.maxAngle = 34.0f;
    for (WheelSettings& w : controller->wheelSettings) {
        w.radius = 0.33f;
        w.suspensionDistance = Keys::susOn.def;
    }
    p.vehicle = controller->HandleAs<VehicleController>();
    // The engine sound in this car's own speeds, idle to redline, so the needle and the pitch
    // sweep the whole range of its engine.
    p.engineSound.idleSpeed = controller->drivetrain.engine.idleRpm;
    p.engineSound.maxSpeed = controller->drivetrain.engine.redlineRpm;
    return controller;
}

// The shell, glass, trim and cabin, and the lamps the game switches.
void AddBodyAndLamps(GameObject* car, PlayerCarParts& p, const CarMeshes& m) {
    // Three materials shared by every part that wears them, so a repaint reaches them all.
    p.bodyMaterial = Material::Make("CarBody", MaterialKind::Opaque, {1, 1, 1, 1});
    p.bodyMaterial->SetFloat("_Glossiness", 0.65f);
    p.glassMaterial = Material::Make("CarGlass", MaterialKind::Transparent, {1, 1, 1, 20 / 255.0f});
    p.glassMaterial->SetFloat("_Glossiness", 0.9f);
    // Underglow: a transparent quad lit from within, so its colour and strength come from the
    // tint alone and a zero tint leaves nothing on the ground.
    p.neonMaterial = Material::Make("CarNeon", MaterialKind::Transparent, {1, 1, 1, 1});
    p.neonMaterial->SetColor("_EmissionColor", {1, 1, 1, 1});
    p.neonMaterial->SetColor("_TintColor", {0, 0, 0, 0});

    Draw(Child(car, "body", Vec3(0.0f)), m.body, p.bodyMaterial);
    Draw(Child(car, "glass", Vec3(0.0f)), m.glass, p.glassMaterial, false);
    Draw(Child(car, "trim", Vec3(0.0f)), m.trim, PartMaterial("CarTrim", MaterialKind::Opaque, {0.07f, 0.07f, 0.08f, 1}, 0.3f));
    Draw(Child(car, "interior", Vec3(0.0f)), m.interior, PartMaterial("CarInterior", MaterialKind::Opaque, {0.16f, 0.15f, 0.15f, 1}, 0.1f), false);
    Draw(Child(car, "headlights", Vec3(0.0f)), m.headlights, PartMaterial("CarHeadlight", MaterialKind::Emissive, {1.0f, 0.97f, 0.86f, 1}), false);
    Draw(Child(car, "taillights", Vec3(0.0f)), m.taillights, PartMaterial("CarTaillight", MaterialKind::Opaque, {0.5f, 0.04f, 0.04f, 1}, 0.9f), false);

    auto amber = PartMaterial("LampAmber", MaterialKind::Emissive, {1.0f, 0.6f, 0.05f, 1});
    p.stop = Lamp(car, "stop", m.stop, PartMaterial("LampStop", MaterialKind::Emissive, {1.0f, 0.08f, 0.05f, 1}))->handle();
    p.reverseLight = Lamp(car, "reverseLight", m.reverse, PartMaterial("LampReverse", MaterialKind::Emissive, {1, 1, 1, 1}))->handle();
    p.leftSignal = Lamp(car, "leftSignal", m.signalL, amber)->handle();
    p.rightSignal = Lamp(car, "rightSignal", m.signalR, amber)->handle();
}

// The wheels the vehicle package poses, with their tyres, and every garage alternative the car
// carries hidden (rims, spoilers, decals, details, exhausts, neon).
void AddWheelsAndAlternatives(GameObject* car, PlayerCarParts& p, const CarMeshes& m, VehicleController& controller) {
    const char* wheelNames[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    std::array<GameObject*, 4> visuals{};
    auto tyreMat = PartMaterial("CarTyre", MaterialKind::Opaque, {0.05f, 0.05f, 0.05f, 1}, 0.05f);
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Child(car, wheelNames[i], controller.wheelSettings[i].position - Vec3(0, 0.06f, 0));
        controller.wheels[i].visual = wheel->handle();
        Draw(Child(wheel, "tyre", Vec3(0.0f)), m.tyre, tyreMat);
        visuals[i] = wheel;
        p.wheels[i] = wheel->handle();
    }
    p.rims = AddRims(visuals);
    p.spoilers = AddSpoilers(*car, p.bodyMaterial);
    p.decals = AddDecals(*car);
    p.details = AddDetails(*car, p.bodyMaterial);
    p.detailOns = AddDetailOns(*car);
    p.exhausts = AddExhausts(*car);
    p.covers = CoverTextures();

    GameObject* neon = Child(car, "neon", {0, -0.34f, 0});
    Draw(neon, Mesh::Plane(2.1f, 4.5f), p.neonMaterial, false)->receiveShadows = false;
    neon->SetActive(false);
    p.neon = neon->handle();
}

void AddPlatesAndWipers(GameObject* car, PlayerCarParts& p, const CarMeshes& m) {
    TextMesh* front = Plate(car, "plate_front", {0, 0.02f, 2.235f}, 180);
    TextMesh* back = Plate(car, "plate_back", {0, 0.28f, -2.215f}, 0);
    p.plateFront = front->gameObject().transform().parent()->gameObject().handle();
    p.plateBack = back->gameObject().transform().parent()->gameObject().handle();
    p.plateFrontText = front->HandleAs<TextMesh>();
    p.plateBackText = back->HandleAs<TextMesh>();

    // Wipers rest along the foot of the windscreen; each mount lays its arm's pivot plane on
    // the glass for the rest angles the in-car buttons use.
    auto black = Black();
    GameObject* mountL = Child(car, "wiperMountL", {-0.62f, 0.64f, 0.97f}, {-28.4f, 0, 0});
    GameObject* mountR = Child(car, "wiperMountR", {0.02f, 0.64f, 0.97f}, {-16.4f, 0, 0});
    GameObject* wiperL = Child(mountL, "wiperL", Vec3(0.0f), {-32, -10, 0});
    GameObject* wiperR = Child(mountR, "wiperR", Vec3(0.0f), {-44, -10, 0});
    Draw(wiperL, m.wiperArm, black, false);
    Draw(wiperR, m.wiperArm, black, false);
    p.wiperL = wiperL->handle();
    p.wiperR = wiperR->handle();
}

// The two dials' marks where the needles point at round values: every 1000 rpm on the rev
// counter (a degree per 57.3 rpm), every 20 km/h on the speedometer (a degree per km/h), the
// major ones longer. Each is laid out as its needle would stand at that value, so they always
// agree.
void AddDialMarks(GameObject* cluster, const float (&dialX)[2]) {
    struct Scale {
        float step, last, degreesPerUnit;
        int majorEvery;
    };
    const Scale scales[] = {{1000, 6000, 1 / 57.29578f, 1}, {20, 240, 1, 2}};
    auto markMat = PartMaterial("CarDialMarks", MaterialKind::Emissive, {0.9f, 0.92f, 0.95f, 1});
    for (int i = 0; i < 2; ++i) {
        MeshKit marks;
        const Scale& sc = scales[i];
        int n = 0;
        for (float v = 0; v <= sc.last + 0.5f; v += sc.step, ++n) {
            const bool major = n % sc.majorEvery == 0;
            const float length = major ? 0.014f : 0.008f, radius = 0.06f - length * 0.5f;
            // Turned as the needle is at that value, out along its rest direction, just in front
            // of the dial's face.
            Mat4 along = Pose({dialX[i], 0, -0.0005f}, {0, 180, v * sc.degreesPerUnit}) *
                         Pose(Vec3(0.707f, -0.707f, 0) * radius, {0, 0, 225});
            marks.Add(Mesh::Box({major ? 0.004f : 0.0025f, length, 0.002f}), along);
        }
        Draw(Child(cluster, "dialMarks", Vec3(0.0f)), marks.Build(), markMat, false);
    }
}

// The dashboard faces the driver (looking along +Z); needles turn about their own z.
void AddDashboard(GameObject* car, PlayerCarParts& p, const CarMeshes& m) {
    auto dial = PartMaterial("CarDial", MaterialKind::Emissive, {0.12f, 0.13f, 0.16f, 1});
    auto needleMat = PartMaterial("CarNeedle", MaterialKind::Emissive, {1.0f, 0.35f, 0.1f, 1});
    GameObject* cluster = Child(car, "dashboard", {-0.38f, 0.81f, 0.66f}, {-10, 0, 0});
    const float dialX[2] = {-0.08f, 0.08f};
    const char* needleNames[] = {"ibre_gaz", "ibre_hiz"};
    AddDialMarks(cluster, dialX);
    for (int i = 0; i < 2; ++i) {
        Draw(Child(cluster, "dial", {dialX[i], 0, 0.006f}), m.gaugeFace, dial, false);
        GameObject* needle = Child(cluster, needleNames[i], {dialX[i], 0, 0}, {0, 180, 0});
        Draw(needle, m.needle, needleMat, false);
        (i == 0 ? p.ibreGaz : p.ibreHiz) = needle->handle();
    }
}

// Where the interior camera and the driver figure sit, and the rear-view mirror with its camera.
void AddCabinViews(GameObject* car, PlayerCarParts& p, const CarMeshes& m) {
    // Just ahead of the driver figure's face, so the interior view does not look out of its head.
    p.interiorView = Child(car, "interiorView", {-0.38f, 0.93f, -0.14f})->handle();
    // Low, as in a hatchback: the tallest figure's hat clears the roof lining.
    p.driverSeat = Child(car, "driverSeat", {-0.38f, 0.26f, -0.28f})->handle();

    GameObject* mirror = Child(car, "rearMirror", {0, 1.05f, 0.18f});
    Draw(mirror, m.mirror, Black(), false);
    // The mirror's view comes from over the back of the roof, and starts just past the tail, so
    // it shows the road behind rather than the car's own roof lining, pillars and hatch.
    GameObject* mirrorCam = Child(car, "cam_Mirror", {0, 1.32f, -1.5f}, {3, 180, 0});
    auto* cam = mirrorCam->AddComponent<Camera>();
    cam->fieldOfView = 30.0f;
    cam->nearClipPlane = 0.8f;
    cam->farClipPlane = 120.0f;
    cam->renderInterval = 2;
    cam->depth = -1;
    p.mirrorTexture = cam->SetTargetTexture(256, 96);
    cam->SetEnabled(false);
    p.camMirror = mirrorCam->handle();
    GameObject* image = Child(car, "image_Mirror", Vec3(0.0f));
    image->AddComponent<MirrorScreen>()->texture = TextureRef{nullptr, p.mirrorTexture};
    p.imageMirror = image->handle();
}

}  // namespace

GameObject* MakePlayerCar(World& world, const Vec3& position, float heading) {
    const CarMeshes& m = Meshes();
    GameObject* car = world.CreateObject("Car_0");
    car->SetTag("Player");
    car->transform().SetPose(position, EulerDegrees(Vec3(0, heading, 0)));
    auto* parts = car->AddComponent<CarParts>();
    PlayerCarParts& p = parts->parts;
    p.car = car->handle();

    VehicleController* controller = AddChassis(car, p);
    AddBodyAndLamps(car, p, m);
    AddWheelsAndAlternatives(car, p, m, *controller);
    AddPlatesAndWipers(car, p, m);
    AddDashboard(car, p, m);
    AddCabinViews(car, p, m);
    return car;
}

}  // namespace vd
