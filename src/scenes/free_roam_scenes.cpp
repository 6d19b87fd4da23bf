#include "scenes/free_roam_scenes.h"

#include "content/city.h"
#include "content/drift_area.h"
#include "content/night_car_lights.h"
#include "content/night_town.h"
#include "content/props.h"
#include "content/race_circuit.h"
#include "content/stunt_arena.h"
#include "content/player_car.h"
#include "content/town.h"
#include "controls/button_ic.h"
#include "controls/in_car_panel.h"
#include "controls/vehicle_input_bridge.h"
#include "garage/modifiye.h"
#include "levels/free_roam.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/containers.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/catalogue.h"
#include "scenes/driving_rig.h"
#include "localization/ui_kit.h"

namespace vd {
namespace {


// The parts every free-roam map shares, ready for its controller.
struct FreeRoam {
    GameObject* car = nullptr;
    GameObject* canvas = nullptr;
    InCarPanel panel;
    Handle<GameObject> camMirror, imageMirror;
    Handle<GameObject> driftText;
};

FreeRoam Drive(World& w, const Vec3& start, float heading, const char* canvasName, bool driftScore) {
    FreeRoam f;
    f.car = MakePlayerCar(w, start, heading);
    f.car->AddComponent<VehicleInputBridge>();
    DressLevelCar(f.car, start, heading);

    f.canvas = CreateCanvas(w, canvasName);
    DrivingRigOptions options;
    options.farClipPlanes = {450, 450, 250};
    options.driftText = driftScore;
    options.mirrorTop = -110;
    DrivingRig rig = AddDrivingRig(w, f.car, f.canvas, options);
    f.imageMirror = rig.imageMirror;
    f.camMirror = rig.camMirror;
    f.panel = rig.panel;
    if (Text* drift = rig.driftText.get()) f.driftText = H(&drift->gameObject());
    return f;
}

// A free-roam map's controller serves the pause menu's exits: its Restart and Menu stand in for
// the panel's own (so the menu never offers two "Main menu" buttons that do the same), and
// Drift and Stunt add their LevelSelect underneath. Each first closes the pause, as
// the panel's own exits do, so the next scene does not start with the clock stopped.
template <class C>
void ControllerExits(FreeRoam& f, C* controller) {
    GameObject* menu = f.panel.pauseObje.get();
    Transform* panelT = menu ? menu->transform().Find("Panel") : nullptr;
    button_ic* bi = f.panel.buttons.get();
    if (!panelT || !bi) return;
    GameObject* panel = &panelT->gameObject();
    // The controller's buttons join the menu's column after resume and the garage; the
    // panel's own stay hidden.
    auto exit = [&](const char* handler, const char* caption, std::function<void()> run, const Vec4& colour) {
        Button* b = CreateHandlerButton(panel, handler, {{0.5f, 0.5f}, {0, 0}, {560, 110}}, caption,
                                        [bi, run] {
                                            bi->Continue();
                                            run();
                                        },
                                        colour);
        b->GetComponent<UiImage>()->type = ImageType::Sliced;
        b->gameObject().AddComponent<LayoutElement>()->minSize = {560, 110};
    };
    auto hide = [&](const char* own) {
        if (Transform* t = panel->transform().Find(own)) t->gameObject().SetActive(false);
    };
    hide("Restart_Pause");
    hide("Ana_Menu_Pause");
    exit("Restart", TextKeys::car_restart, [controller] { controller->Restart(); }, {0.20f, 0.45f, 0.85f, 1});
    exit("Menu", TextKeys::car_main_menu, [controller] { controller->Menu(); }, {0.32f, 0.36f, 0.44f, 1});
    if constexpr (requires { controller->LevelSelect(); }) {
        panel->GetComponent<RectTransform>()->sizeDelta.y += 135;
        exit("LevelSelect", TextKeys::level_levels, [controller] { controller->LevelSelect(); }, {0.32f, 0.36f, 0.44f, 1});
    }
}

// The scene's controller, on its own object, wired to the driving panel and mirror.
template <class C>
C* AddController(World& w, FreeRoam& f, const char* name) {
    auto* c = w.CreateObject(name)->AddComponent<C>();
    c->Control = f.panel.control;
    c->cam_Mirror = f.camMirror;
    c->image_Mirror = f.imageMirror;
    ControllerExits(f, c);
    return c;
}

// The free drive's controller, which drops the car at one of the spawn points.
void AddFreeMenu(World& w, FreeRoam& f, const std::array<SpawnPoint, 4>& spawns) {
    auto* fm = AddController<Free_menu>(w, f, "Free_menu");
    fm->car = H(f.car);
    fm->spawnPoints = spawns;
}

void BuildFreeMap(World& w) {
    std::array<SpawnPoint, 4> spawns = BuildTown(w);
    AddTownTraffic(w);
    FreeRoam f = Drive(w, spawns[0].position + Vec3(0, Free_menu::kDropHeight, 0), spawns[0].heading, "FreeMapUi", false);
    AddFreeMenu(w, f, spawns);
}

void BuildDrift(World& w) {
    Vec3 start = BuildDriftArea(w);
    FreeRoam f = Drive(w, start, 0, "DriftUi", true);
    auto* dm = AddController<Drift_Menu>(w, f, "Drift_Menu");
    if (auto* vc = f.car->GetComponent<VehicleController>()) {
        dm->car = vc->HandleAs<VehicleController>();
        vc->chassis.differential = Differential::Locked;  // the pad's car is built to slide
    }
    dm->TCSon = f.panel.TCSon;
    dm->TCSoff = f.panel.TCSoff;
}

void BuildStunt(World& w) {
    const StuntArenaLayout park = LoadStuntArena();
    Vec3 start = BuildStuntArena(w, park);
    FreeRoam f = Drive(w, start, 0, "StuntUi", false);
    if (auto* vc = f.car->GetComponent<VehicleController>()) FitStuntCar(*vc, park);
    AddController<Stunt_Menu>(w, f, "Stunt_Menu");
}

void BuildRace(World& w) {
    RaceCircuit circuit = BuildRaceCircuit(w);
    const SpawnPoint& first = circuit.grid[0];
    FreeRoam f = Drive(w, first.position + Vec3(0, Free_menu::kDropHeight, 0), first.heading, "RaceUi", false);
    AddFreeMenu(w, f, circuit.grid);
}

// FreeMap's town and traffic after dark, with the free drive's controller and spawn points.
void BuildNight(World& w) {
    TownFixtures fixtures;
    std::array<SpawnPoint, 4> spawns = BuildTown(w, &fixtures);
    AddTownTraffic(w);
    AddTrafficLamps(w);
    FreeRoam f = Drive(w, spawns[0].position + Vec3(0, Free_menu::kDropHeight, 0), spawns[0].heading, "NightUi", false);
    AddNightLights(f.car);
    DressTownForNight(w, fixtures);
    AddFreeMenu(w, f, spawns);
}

}  // namespace

void RegisterFreeRoamScenes() {
    RegisterCatalogueScene("FreeMap", BuildFreeMap);
    RegisterCatalogueScene("Drift", BuildDrift);
    RegisterCatalogueScene("Night", BuildNight);
    RegisterCatalogueScene("Stunt", BuildStunt);
    RegisterCatalogueScene("Race", BuildRace);
}

}  // namespace vd
