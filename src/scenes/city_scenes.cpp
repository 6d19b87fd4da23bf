/*
 * Builds the two city maps and the career and checkpoint selection screens, and registers a
 * builder for each under its scene name. BuildCityMap works in a fixed order: it loads the plan,
 * lays the city, finds the start pose, makes the car, puts the driving rig round it, then wires a
 * controller for each mode. Both controllers share one canvas, mirror and time bar, and each has
 * its own win and lose panels. They end up switched off, with their handles given to level_secimi
 * along with the level prefabs. The chosen level reaches this code through static fields of the
 * button classes and CityMapMode.
 */
#include "scenes/city_scenes.h"

#include <optional>
#include <string>

#include "content/city.h"
#include "content/city_levels.h"
#include "content/player_car.h"
#include "content/props.h"
#include "controls/vehicle_input_bridge.h"
#include "garage/driver_instantiate.h"
#include "garage/modifiye.h"
#include "levels/career_menu.h"
#include "levels/hud_cover.h"
#include "levels/level_buttons.h"
#include "levels/level_spawners.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "progress/city_map_mode.h"
#include "progress/keys.h"
#include "scenes/catalogue.h"
#include "scenes/driving_rig.h"
#include "scenes/level_select_scene.h"
#include "localization/ui_kit.h"
#include "scenes/result_panels.h"
#include "track/checkpoint.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using namespace Palette;

// A template, because the handlers are matched by name and not through a common base. The lambdas
// hold a bare pointer, so the controller must live as long as the panels whose buttons call it.
template <class C>
ResultExits ExitsOf(C* c) {
    ResultExits e;
    e.next = [c] { c->NextLevel(); };
    e.restart = [c] { c->Restart(); };
    e.levelSelect = [c] { c->LevelSelect(); };
    e.menu = [c] { c->Menu(); };
    e.bonus = [c] { c->NetConnetBonus(); };
    e.skip = [c] { c->NetConnetWin(); };
    return e;
}

// Starts hidden and lets touches through, so a lit arrow never blocks what lies under it. The
// rotation is in degrees about z: one sprite serves all three directions at 0, 90 and 180.
UiImage* Arrow(GameObject* canvas, const char* name, float rotation, Vec2 pos) {
    UiImage* a = CreateImage(canvas, name, {{0.5f, 1}, pos, {150, 150}}, {0.15f, 0.45f, 0.95f, 0.95f}, Sprites::Arrow());
    a->raycastTarget = false;
    a->transform().SetLocalEulerAngles({0, 0, rotation});
    a->gameObject().SetActive(false);
    return a;
}

// The career route's sign arrows and the checkpoint clock.
struct CityHud {
    UiImage *sag, *sol, *ileri;
    Text* timerText;
};

CityHud BuildCityHud(GameObject* canvas) {
    // Direction arrows the career route's signs light.
    UiImage* sag = Arrow(canvas, "sag", 0, {260, -300});
    UiImage* sol = Arrow(canvas, "sol", 180, {-260, -300});
    UiImage* ileri = Arrow(canvas, "ileri", 90, {0, -300});
    // The checkpoint clock counts the seconds driven; its label says so.
    BoxContainer* clock = CreateBox(canvas, "Clock", false, 16);
    clock->GetComponent<RectTransform>()->Place({0.5f, 1}, {300, -115}, {420, 64});
    Text* clockLabel = CreateLabel(&clock->gameObject(), "timerLabel", {}, TextKeys::level_time, 40, TextAnchor::MiddleRight);
    Text* timerText = CreateText(&clock->gameObject(), "timerText", {}, "", 52, TextAnchor::MiddleLeft);
    Want(&timerText->gameObject(), {160, 64});
    timerText->raycastTarget = false;
    // Holds handles to both texts, so it is filled in once the label and the figure exist.
    auto* caption = clock->gameObject().AddComponent<CaptionOf>();
    caption->caption = H(&clockLabel->gameObject());
    caption->value = timerText->HandleAs<Text>();
    return {sag, sol, ileri, timerText};
}

// Where the car stands when the map opens: the chosen level's start, or a quiet street.
// Returns whether a level was chosen.
bool StartPose(const CityPlan& plan, Vec3& at, float& heading) {
    // The checkpoint flag is tested first and wins if both modes are set; with neither, the index
    // is -1 and no level is read. The open-map pose is written before any early return, so the
    // caller gets a usable pose even when the result is false.
    const bool checkpoint = CityMapMode::checkpoint;
    const int index = checkpoint ? Level_Cp::selectedLeveL_cp : CityMapMode::career ? Level_Career::selectedLeveL_career : -1;
    at = OpenMapStart(plan);
    heading = 0;
    if (index < 0) return false;
    // The selection counts from zero and the levels from one: index 0 loads level 1.
    std::optional<CityLevel> level = LoadCityLevel(checkpoint ? "checkpoint" : "career", index + 1, plan);
    // A level of the other map is turned down here, as its route belongs to different streets.
    if (!level || level->map != plan.name) return false;
    std::optional<CityRoute> route = RouteOfLevel(*level, plan);
    if (!route) return false;
    at = route->PointAt(0);
    // The car faces along the route's first stretch, so it sets off the way the route runs.
    heading = HeadingOf(route->DirectionAt(0));
    return true;
}

void BuildCityMap(World& w, const char* mapName) {
    std::optional<CityPlan> plan = LoadCityPlan(mapName);
    if (!plan) {
        // Without its plan the map cannot stand; the way back still works from the menu key.
        w.CreateObject("Main Camera")->AddComponent<Camera>();
        return;
    }
    // StartPose compares this name with the level's map, so it has to be set before that call.
    plan->name = mapName;
    InstallPropLooks();
    CityMapInfo* map = BuildCity(w, *plan);

    Vec3 start;
    float heading = 0;
    // Opened with no level the town is there to drive round, with its everyday traffic.
    if (!StartPose(*plan, start, heading)) {
        // StartPose also returns false when a chosen level fails to load, belongs to another map
        // or has no route, so the town gets its everyday traffic in those cases too.
        UseEverydayLights(*map);
        SpawnCityTraffic(*map, &map->gameObject(), 20, start, 40, 7u, kEverydayTurnChance, true);
    }
    // The pose is a point on the street and the car is made 0.45 above it: a start at height 0
    // puts the car at 0.45.
    GameObject* car = MakePlayerCar(w, start + Vec3(0, 0.45f, 0), heading);
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<CollisionDetect>();
    car->AddComponent<mission_failed>();
    car->AddComponent<Modifiye>();
    SeatDriver(car);

    GameObject* canvas = CreateCanvas(w, std::string(mapName) + "Ui");
    DrivingRigOptions options;
    // The chase and front views reach 210 here against the rig's usual 400; the interior view
    // keeps 250.
    options.farClipPlanes = {210, 210, 250};
    DrivingRig rig = AddDrivingRig(w, car, canvas, options);
    const Handle<GameObject> camMirror = rig.camMirror, mirrorImage = rig.imageMirror;

    // The modes hold different parts of this one bar: career takes the backing as its timeObject,
    // checkpoint takes the green fill as its time. The fill is a child, so switching the backing
    // off hides both.
    UiImage* barBack = CreateImage(canvas, "TimeBarBack", {{0.5f, 1}, {0, -50}, {820, 44}}, {0, 0, 0, 0.45f}, Sprites::RoundedPanel());
    barBack->type = ImageType::Sliced;
    UiImage* bar = CreateImage(&barBack->gameObject(), "timeBar", {{0.5f, 0.5f}, {0, 0}, {800, 28}}, kGreen);
    // A filled image draws a share of its picture and keeps its size: a fill of 0.5 shows 400 of
    // the 800 units.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;

    CityHud hud = BuildCityHud(canvas);
    UiImage* sag = hud.sag;
    UiImage* sol = hud.sol;
    UiImage* ileri = hud.ileri;
    Text* timerText = hud.timerText;

    // Career.
    GameObject* careerObj = w.CreateObject("GameManager_career");
    auto* cm = careerObj->AddComponent<Career_menu>();
    cm->car = H(car);
    cm->Control = rig.panel.control;
    cm->cam_Mirror = camMirror;
    cm->image_Mirror = mirrorImage;
    cm->timeObject = H(&barBack->gameObject());
    // The exits capture cm, so the controller is made before its panels. A win panel's offer is
    // kept as bonus, a lose panel's as win.
    ResultPanel careerWin = BuildWinPanel(canvas, "Levelfinish", TextKeys::level_complete, ExitsOf(cm));
    cm->Levelfinish = H(careerWin.root);
    cm->giveMoney = careerWin.giveMoney;
    cm->bonus = careerWin.offer;
    ResultPanel lose = BuildLosePanel(canvas, "Gameover", TextKeys::level_failed, ExitsOf(cm));
    // Each cause of failure has its own line on the one lose panel, kept by its own handle.
    cm->reasonRedLight = AddReason(lose, "reasonRedLight", TextKeys::level_red_light);
    cm->reasonWrongWay = AddReason(lose, "reasonWrongWay", TextKeys::level_wrong_way);
    cm->reasonCrashed = AddReason(lose, "reasonCrashed", TextKeys::level_crashed);
    cm->win = lose.offer;
    cm->Gameover = H(lose.root);

    // Checkpoint, with the arrow over the car and the clock of seconds driven.
    GameObject* cpObj = w.CreateObject("GameManager_cp");
    auto* cpm = cpObj->AddComponent<checkpoint_menu>();
    cpm->time = bar->HandleAs<UiImage>();
    cpm->cam_Mirror = camMirror;
    cpm->image_Mirror = mirrorImage;
    ResultPanel finished = BuildWinPanel(canvas, "finished", TextKeys::level_complete, ExitsOf(cpm));
    // The win panel's slot is left to the mode; here it takes a text that starts empty and
    // stretches over the whole slot.
    Text* collected = CreateText(finished.slot, "collected", {}, "", 48);
    collected->GetComponent<RectTransform>()->Stretch();
    cpm->collected = collected->HandleAs<Text>();
    cpm->giveMoney = finished.giveMoney;
    cpm->bonus = finished.offer;
    cpm->finished = H(finished.root);
    ResultPanel timeUp = BuildLosePanel(canvas, "timeUp", TextKeys::level_time_up, ExitsOf(cpm));
    cpm->win = timeUp.offer;
    cpm->timeUp = H(timeUp.root);
    // The clock's component sits on the checkpoint object, so it is switched off and on with that
    // mode.
    cpObj->AddComponent<TimerForMission>()->timerText = timerText->HandleAs<Text>();
    // A child of the checkpoint object, so it goes off and on with it too. The mesh hangs on a
    // further child, which keeps its tilt and scale apart from the arrow's own transform.
    GameObject* arrow = w.CreateObject("CheckpointArrow", cpObj);
    arrow->AddComponent<CheckpointArrow>()->car = H(car);
    GameObject* arrowLook = w.CreateObject("arrowLook", arrow);
    // Tipped towards the chase camera, which looks on it from about its own height.
    arrowLook->transform().SetLocalEulerAngles({55, 0, 0});
    arrowLook->transform().SetLocalScale(Vec3(1.7f));
    // The outline runs from the tip at y 0.5 round a head 0.72 wide to a shaft ending at -0.42.
    // That is 0.92 long, or about 1.56 after the scale of 1.7.
    arrowLook->AddComponent<MeshRenderer>(
        Mesh::Extrude({{0, 0.5f}, {0.36f, 0.06f}, {0.14f, 0.06f}, {0.14f, -0.42f}, {-0.14f, -0.42f}, {-0.14f, 0.06f}, {-0.36f, 0.06f}}, 0.06f),
        Material::Make("ArrowGold", MaterialKind::Emissive, {1.0f, 0.78f, 0.15f, 1}))->castShadows = false;

    // The career route's sign arrows.
    GameObject* spawnerObj = w.CreateObject("spawner");
    auto* ok = spawnerObj->AddComponent<OkManager>();
    ok->sag = H(&sag->gameObject());
    ok->sol = H(&sol->gameObject());
    ok->ileri = H(&ileri->gameObject());

    // Added to the lists and not assigned, because the rig has already put the pause menu and the
    // mirror in them.
    if (HudCover* cover = rig.cover.get()) {
        cover->panels.insert(cover->panels.end(), {cm->Levelfinish, cm->Gameover, cpm->finished, cpm->timeUp});
        cover->overlays.insert(cover->overlays.end(), {ok->sag, ok->sol, ok->ileri});
    }

    // Switched off only when fully wired. Nothing in this function switches them on again;
    // level_secimi gets their handles for that.
    careerObj->SetActive(false);
    cpObj->SetActive(false);
    spawnerObj->SetActive(false);

    auto* spawner = w.CreateObject("level_secimi")->AddComponent<level_secimi>();
    // Both modes' levels are prepared whichever was chosen, since this map serves either one.
    spawner->lvl_career = CityLevelPrefabs("career", *plan);
    spawner->lvl_checkpoint = CityLevelPrefabs("checkpoint", *plan);
    spawner->cp_icon = CheckpointMarkerPrefab();
    spawner->spawner = H(spawnerObj);
    spawner->gameManager_cp = H(cpObj);
    spawner->gameManager_career = H(careerObj);
    // The rig made the camera under its own object and does not return it, so it is looked up by
    // name. If none is found, cam stays unset.
    if (GameObject* camObj = w.FindPath("Main Camera", true)) {
        if (auto* cam = camObj->GetComponent<Camera>()) spawner->cam = cam->HandleAs<Camera>();
    }
}

// These two return the base type, so either button class fits the same field of the selection
// screen's description.
LevelButton* CareerButton(GameObject& b) { return b.AddComponent<Level_Career>(); }
LevelButton* CheckpointButton(GameObject& b) { return b.AddComponent<Level_Cp>(); }

}  // namespace

void RegisterCityScenes() {
    RegisterCatalogueScene("SelectCareer", [](World& w) {
        BuildLevelSelectScene(w, {"SelectCareer", TextKeys::select_career, "career_", CareerButton});
    });
    RegisterCatalogueScene("SelectCheckpoint", [](World& w) {
        BuildLevelSelectScene(w, {"SelectCheckpoint", TextKeys::select_checkpoint, "cp_", CheckpointButton});
    });
    // The name serves twice, as the scene's key and as the plan to load. StartPose also matches it
    // against a level's map, so a renamed map needs its levels changed as well.
    RegisterCatalogueScene("Free_0", [](World& w) { BuildCityMap(w, "Free_0"); });
    RegisterCatalogueScene("Free_1", [](World& w) { BuildCityMap(w, "Free_1"); });
}

}  // namespace vd
