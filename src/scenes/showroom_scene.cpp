/*
 * Builds four preview scenes around the player's car and registers them by name. The showroom
 * holds the car still for physics, turns it with Turntable and lets ShowroomDresser redress it
 * whenever the stored selections change. The town, drift and parking previews place a car with
 * Modifiye and a seated driver on their map instead. All four look through a camera set once by
 * FixedCamera, which does not follow the car.
 */
#include "scenes/showroom_scene.h"

#include "content/player_car.h"
#include "content/props.h"
#include "content/drift_area.h"
#include "content/level_data.h"
#include "content/parking_content.h"
#include "content/town.h"
#include "garage/car_dressing.h"
#include "garage/driver_instantiate.h"
#include "garage/modifiye.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/settings_store.h"

namespace vd {
namespace {

// Keeps the showroom car in step with the stored selections, so a script or the garage can
// change a key and see it at once.
class ShowroomDresser : public Component {
public:
    // Reads the stored selections every frame but dresses the car only when they differ from the
    // last set seen, so an unchanged car costs one comparison.
    void Update() override {
        CarSelection now = CarSelection::FromPrefs();
        if (applied_ && Same(now, last_)) return;
        if (PlayerCarParts* parts = FindCarParts(&gameObject())) DressCar(*parts, now, WindowTable::Garage);
        last_ = now;
        applied_ = true;
    }

private:
    // A new field in CarSelection has to be compared here too, or changing it alone will not
    // redress the car.
    static bool Same(const CarSelection& a, const CarSelection& b) {
        return a.jant == b.jant && a.renk == b.renk && a.renkCam == b.renkCam && a.neon == b.neon && a.spoyler == b.spoyler &&
               a.decal == b.decal && a.detail == b.detail && a.detailon == b.detailon && a.cover == b.cover &&
               a.egzoz == b.egzoz && a.susOn == b.susOn && a.susArka == b.susArka && a.camberOn == b.camberOn &&
               a.camberArka == b.camberArka && a.plaka == b.plaka;
    }
    CarSelection last_;
    // Forces the first dressing, even when the stored selections happen to equal a default
    // CarSelection.
    bool applied_ = false;
};

class Turntable : public Component {
public:
    float degreesPerSecond = 12.0f;
    float heading = 0;
    void Update() override {
        // At 12 degrees per second a full turn takes 30 seconds, whatever the frame rate.
        heading += degreesPerSecond * Time::deltaTime();
        // Sets the whole rotation, so any pitch or roll given to the object elsewhere is
        // overwritten each frame.
        transform().SetEulerAngles({0, heading, 0});
    }
};

GameObject* FixedCamera(World& w, const Vec3& from, const Vec3& at, float fov) {
    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(from);
    // Must follow SetPosition, because the view direction is worked out from where the camera
    // stands.
    cam->transform().LookAt(at);
    Camera* c = cam->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->farClipPlane = 600;
    return cam;
}

void BuildShowroom(World& w) {
    // A reference into the component, so the assignments below change the scene's own settings.
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Off;
    env.ambientSky = {0.62f, 0.64f, 0.7f};
    env.shadowDistance = 25;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({55, -30, 0});
    Light* l = sun->AddComponent<Light>();
    l->shadows = true;

    auto floor = Material::Make("ShowroomFloor", MaterialKind::Opaque, {0.32f, 0.33f, 0.36f, 1});
    floor->SetFloat("_Glossiness", 0.5f);
    auto plinthMat = Material::Make("ShowroomPlinth", MaterialKind::Opaque, {0.82f, 0.82f, 0.84f, 1});
    auto wall = Material::Make("ShowroomWall", MaterialKind::Opaque, {0.55f, 0.58f, 0.64f, 1});
    GameObject* f = w.CreateObject("floor");
    f->AddComponent<MeshRenderer>(Mesh::Plane(60, 60), floor);
    GameObject* back = w.CreateObject("backdrop");
    // The box is 12 high, so a centre at 6 puts its lower edge on the floor. It stands at negative
    // z, across the car from the camera.
    back->transform().SetPosition({0, 6, -12});
    back->AddComponent<MeshRenderer>(Mesh::Box({60, 12, 0.4f}), wall);

    GameObject* plinth = w.CreateObject("plinth");
    // Half the height of 0.3, so the plinth reaches from the floor at 0 to 0.3.
    plinth->transform().SetPosition({0, 0.15f, 0});
    plinth->AddComponent<MeshRenderer>(Mesh::Cylinder(3.3f, 0.3f, 40), plinthMat);
    plinth->AddComponent<BoxCollider>()->size = {6, 0.3f, 6};

    // The 0.3 is the plinth's top; a change to the plinth's height has to be carried over here and
    // to its collider.
    GameObject* car = MakePlayerCar(w, {0, 0.3f + 0.39f, 0}, 0);
    // Kinematic, so gravity and contacts leave the car alone and Turntable alone decides its pose.
    car->GetComponent<Rigidbody>()->SetKinematic(true);
    car->AddComponent<ShowroomDresser>();
    car->AddComponent<Turntable>()->heading = 0;
    AddAllDrivers(*FindCarParts(car));  // the garage's way: every figure aboard, one shown

    FixedCamera(w, {5.4f, 2.2f, 4.6f}, {0, 0.75f, 0}, 42);
}

void BuildTownPreview(World& w) {
    std::array<SpawnPoint, 4> spawns = BuildTown(w);
    const SpawnPoint& s = spawns[0];
    GameObject* car = MakePlayerCar(w, s.position + Vec3(0, 0.6f, 0), s.heading);
    car->AddComponent<Modifiye>();
    SeatDriver(car);
    // These offsets run along the world axes and ignore the spawn's heading: the camera stands 24
    // back in z and 14 up, and looks at a point 30 ahead in z.
    FixedCamera(w, s.position + Vec3(1, 14, -24), s.position + Vec3(0, 0, 30), 55);
}

void BuildDriftPreview(World& w) {
    // The map builder returns the start position, which is used as it is, with the car heading 0.
    Vec3 start = BuildDriftArea(w);
    GameObject* car = MakePlayerCar(w, start, 0);
    car->AddComponent<Modifiye>();
    SeatDriver(car);
    FixedCamera(w, start + Vec3(0, 22, -30), start + Vec3(0, 0, 55), 60);
}

// A parking level's props on a plain lot, to judge their looks: level 1, or the level whose
// number is stored under "previewLevel".
void BuildParkingPreview(World& w) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fogStart = 80;
    env.fogEnd = 300;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = true;
    GameObject* lot = w.CreateObject("lot");
    lot->AddComponent<MeshRenderer>(Mesh::Plane(400, 400), Material::Make("LotAsphalt", MaterialKind::Opaque, {0.24f, 0.24f, 0.26f, 1}));
    auto* ground = lot->AddComponent<MeshCollider>();
    // The corners repeat the 400 by 400 plane drawn above, centred on the origin; the two must be
    // changed together.
    ground->vertices = {{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}};
    // Both triangles are wound the same way, so they face the same side; flipping one would turn
    // half of the lot over.
    ground->indices = {0, 2, 1, 0, 3, 2};
    int number = Prefs::GetInt("previewLevel", 1);
    // A stored number outside 1 to 40 falls back to level 1, so 0 and 41 both show level 1.
    std::optional<ParkingLevel> level = LoadParkingLevel(number >= 1 && number <= 40 ? number : 1);
    // A level that cannot be loaded leaves only the lot and the sun, with no car and no camera.
    if (!level) return;
    InstallPropLooks();
    w.Instantiate(ParkingLevelPrefab(*level), nullptr, Vec3(0.0f), QuatIdentity());
    GameObject* car = MakePlayerCar(w, {level->start.x, 0.6f, level->start.z}, level->start.heading);
    car->AddComponent<Modifiye>();
    Vec3 c(level->start.x, 0, level->start.z);
    Vec3 f(level->finish.x, 0, level->finish.z);
    // The camera stands behind the start, on the line from the finish, and looks at the midpoint.
    // With the start at z 0 and the finish at z 40 it sits near z -22 (10 for the quarter, 12 for
    // the fixed step), 22 up, and aims at z 20. The 0.01 keeps normalize from dividing by zero
    // when start and finish coincide.
    FixedCamera(w, c + (c - f) * 0.25f + Vec3(0, 22, 0) + glm::normalize(c - f + Vec3(0.01f)) * 12.0f, (c + f) * 0.5f, 60);
}

}  // namespace

// Registered without a build index, so these scenes are reached by name and take no number from
// the game's own.
void RegisterCarScenes() {
    SceneManager::Register("Showroom", SceneManager::kNoBuildIndex, BuildShowroom);
    SceneManager::Register("TownPreview", SceneManager::kNoBuildIndex, BuildTownPreview);
    SceneManager::Register("DriftPreview", SceneManager::kNoBuildIndex, BuildDriftPreview);
    SceneManager::Register("ParkingPreview", SceneManager::kNoBuildIndex, BuildParkingPreview);
}

}  // namespace vd
