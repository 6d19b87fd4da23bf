/*
 * Drives the free-roam scenes, which have no win or lose test. The drift and stunt controllers
 * leave through the shared advert exits, while the free drive loads its scenes directly. At start
 * the drift controller prepares the car's traction control, and the free drive draws an index and
 * sets the car at that spawn point. Scene handles are tested before use, so a missing panel or car
 * skips its step.
 */
#include "levels/free_roam.h"

#include "ads/ad_manager.h"
#include "levels/level_flow.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/host/device.h"
#include "platform/log/log.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {

void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

void FreeRoamController::Reset() { ReleaseDrivingControls(Control, cam_Mirror, image_Mirror); }

void Drift_Menu::Start() {
    // A car already set wins; the search by tag runs only for an empty handle.
    if (!car) {
        if (GameObject* player = gameObject().world().FindWithTag("Player")) {
            if (auto* vc = player->GetComponent<VehicleController>()) car = vc->HandleAs<VehicleController>();
        }
    }
    Show(TCSoff, false);
    Show(TCSon, true);
    if (VehicleController* c = car.get()) c->tractionControl = false;
}

void Drift_Menu::Menu() { HomeWithAdvert(); }
void Drift_Menu::LevelSelect() { LevelSelectWithAdvert(3); }
void Drift_Menu::Restart() { RestartWithAdvert(); }

void Stunt_Menu::Menu() { HomeWithAdvert(); }
void Stunt_Menu::LevelSelect() { LevelSelectWithAdvert(3); }
void Stunt_Menu::Restart() { RestartWithAdvert(); }

int Free_menu::DrawSpawn() {
    // The upper bound is exclusive, so the result always indexes the four spawn points.
    return Device::RandomRange(0, 4);
}

void Free_menu::Place(GameObject& car, const SpawnPoint& point) {
    Transform& t = car.transform();
    t.SetPosition(point.position + Vec3(0, kDropHeight, 0));
    // Setting the heading also zeroes pitch and roll; the other points keep the car's rotation.
    if (!point.keepRotation) t.SetEulerAngles({0, point.heading, 0});
}

void Free_menu::Start() {
    ran = DrawSpawn();
    if (GameObject* c = car.get()) Place(*c, spawnPoints[static_cast<std::size_t>(ran)]);
}

void Free_menu::Menu() { SceneManager::LoadScene(0); }
void Free_menu::Restart() { SceneManager::LoadScene(SceneManager::activeSceneName()); }

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Free_menu.ran", FieldProbe(&Free_menu::ran)},
};
}  // namespace

}  // namespace vd
