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
#include "levels/level_buttons.h"
#include "levels/level_spawners.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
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
#include "track/checkpoint.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using namespace Palette;

GameObject* PanelOf(GameObject* modal) { return &modal->transform().Find("Panel")->gameObject(); }

Handle<GameObject> Reason(GameObject* panel, const char* name, const char* key) {
    Text* t = CreateLabel(panel, name, {{0.5f, 1}, {0, -230}, {1000, 90}}, key, 60);
    t->color = {1.0f, 0.45f, 0.35f, 1};
    t->gameObject().SetActive(false);
    return H(&t->gameObject());
}

// The exits both result panels share, bound to a controller's handlers.
template <class C>
void WinPanelButtons(GameObject* wp, C* c) {
    CreateHandlerButton(wp, "NextLevel", {{0.5f, 0}, {410, 110}, {340, 110}}, TextKeys::level_next, [c] { c->NextLevel(); }, kGreen);
    CreateHandlerButton(wp, "Restart", {{0.5f, 0}, {90, 110}, {280, 110}}, TextKeys::level_restart, [c] { c->Restart(); }, kBlue);
    CreateHandlerButton(wp, "LevelSelect", {{0.5f, 0}, {-200, 110}, {280, 110}}, TextKeys::level_levels,
                        [c] { c->LevelSelect(); }, kGrey);
    CreateHandlerButton(wp, "Menu", {{0.5f, 0}, {-460, 110}, {220, 110}}, TextKeys::level_menu, [c] { c->Menu(); }, kGrey);
}

template <class C>
GameObject* WinPanel(GameObject* canvas, const char* name, C* c, Handle<Text>& giveMoney, Handle<Button>& bonus) {
    GameObject* win = CreateModalPanel(canvas, name, {1240, 760}, kPanel);
    GameObject* wp = PanelOf(win);
    CreateLabel(wp, "Title", {{0.5f, 1}, {0, -100}, {1000, 110}}, TextKeys::level_complete, 84);
    CreateLabel(wp, "CoinsLabel", {{0.5f, 0.5f}, {-160, 40}, {300, 70}}, TextKeys::level_coins, 44, TextAnchor::MiddleRight);
    giveMoney = CreateText(wp, "giveMoney", {{0.5f, 0.5f}, {160, 40}, {300, 70}}, "0", 52, TextAnchor::MiddleLeft)->HandleAs<Text>();
    Button* b = CreateHandlerButton(wp, "NetConnetBonus", {{0.5f, 0.5f}, {0, -80}, {560, 110}},
                                    TextKeys::level_double_reward, [c] { c->NetConnetBonus(); }, kOrange);
    bonus = b->HandleAs<Button>();
    WinPanelButtons(wp, c);
    return win;
}

template <class C>
GameObject* LosePanel(GameObject* canvas, const char* name, const char* titleKey, C* c, Handle<Button>& skip) {
    GameObject* lose = CreateModalPanel(canvas, name, {1100, 760}, kPanel);
    GameObject* lp = PanelOf(lose);
    CreateLabel(lp, "Title", {{0.5f, 1}, {0, -100}, {1000, 110}}, titleKey, 84);
    CreateLabel(lp, "SkipHint", {{0.5f, 0.5f}, {0, -10}, {1000, 60}}, TextKeys::level_skip_hint, 36);
    Button* b = CreateHandlerButton(lp, "NetConnetWin", {{0.5f, 0.5f}, {0, -120}, {520, 110}}, TextKeys::level_skip,
                                    [c] { c->NetConnetWin(); }, kOrange);
    skip = b->HandleAs<Button>();
    CreateHandlerButton(lp, "Restart", {{0.5f, 0}, {160, 110}, {360, 110}}, TextKeys::level_try_again, [c] { c->Restart(); }, kGreen);
    CreateHandlerButton(lp, "Menu", {{0.5f, 0}, {-260, 110}, {300, 110}}, TextKeys::level_menu, [c] { c->Menu(); }, kGrey);
    return lose;
}

UiImage* Arrow(GameObject* canvas, const char* name, float rotation, Vec2 pos) {
    UiImage* a = CreateImage(canvas, name, {{0.5f, 1}, pos, {150, 150}}, {0.15f, 0.45f, 0.95f, 0.95f}, Sprites::Arrow());
    a->raycastTarget = false;
    a->transform().SetLocalEulerAngles({0, 0, rotation});
    a->gameObject().SetActive(false);
    return a;
}

// Where the car stands when the map opens: the chosen level's start, or a quiet street.
// Returns whether a level was chosen.
bool StartPose(const CityPlan& plan, Vec3& at, float& heading) {
    const bool checkpoint = CityMapMode::checkpoint;
    const int index = checkpoint ? Level_Cp::selectedLeveL_cp : CityMapMode::career ? Level_Career::selectedLeveL_career : -1;
    at = plan.Node(0, 0) + Vec3(kLaneOffset, 0, plan.streets[0].width * 0.5f + 25);
    heading = 0;
    if (index < 0) return false;
    std::optional<CityLevel> level = LoadCityLevel(checkpoint ? "checkpoint" : "career", index + 1, plan);
    if (!level || level->map != plan.name) return false;
    std::optional<CityRoute> route = RouteOfLevel(*level, plan);
    if (!route) return false;
    at = route->PointAt(0);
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
    plan->name = mapName;
    InstallPropLooks();
    CityMapInfo* map = BuildCity(w, *plan);

    Vec3 start;
    float heading = 0;
    // Opened with no level the town is there to drive round, with its everyday traffic.
    if (!StartPose(*plan, start, heading)) SpawnCityTraffic(*map, &map->gameObject(), 20, start, 40, 7u);
    GameObject* car = MakePlayerCar(w, start + Vec3(0, 0.45f, 0), heading);
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<CollisionDetect>();
    car->AddComponent<mission_failed>();
    car->AddComponent<Modifiye>();
    car->AddComponent<DriverInstantiate>()->driverIndex = Prefs::GetInt(Keys::driver.name, Keys::driver.def);
    PlayerCarParts* parts = FindCarParts(car);

    GameObject* canvas = CreateCanvas(w, std::string(mapName) + "Ui");
    GameObject* mo = CreateUiObject(canvas, "image_Mirror", {{0.5f, 1}, {0, -160}, {480, 144}});
    auto* mirror = mo->AddComponent<RawImage>();
    mirror->texture.renderTarget = parts ? parts->mirrorTexture : 0;
    mirror->raycastTarget = false;
    mirror->uvMin = {1, 0};  // a mirror shows the view flipped left to right
    mirror->uvMax = {0, 1};
    EnableMirror(parts);
    const Handle<GameObject> camMirror = parts ? parts->camMirror : Handle<GameObject>();

    DrivingRigOptions options;
    options.farClipPlanes = {210, 210, 250};
    DrivingRig rig = AddDrivingRig(w, car, canvas, options);

    UiImage* barBack = CreateImage(canvas, "TimeBarBack", {{0.5f, 1}, {0, -50}, {820, 44}}, {0, 0, 0, 0.45f}, Sprites::RoundedPanel());
    barBack->type = ImageType::Sliced;
    UiImage* bar = CreateImage(&barBack->gameObject(), "timeBar", {{0.5f, 0.5f}, {0, 0}, {800, 28}}, kGreen);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;

    // Direction arrows the career route's signs light.
    UiImage* sag = Arrow(canvas, "sag", 0, {260, -300});
    UiImage* sol = Arrow(canvas, "sol", 180, {-260, -300});
    UiImage* ileri = Arrow(canvas, "ileri", 90, {0, -300});
    Text* timerText = CreateText(canvas, "timerText", {{0.5f, 1}, {340, -115}, {160, 64}}, "", 52);
    timerText->raycastTarget = false;

    // Career.
    GameObject* careerObj = w.CreateObject("GameManager_career");
    auto* cm = careerObj->AddComponent<Career_menu>();
    cm->car = H(car);
    cm->Control = rig.panel.control;
    cm->cam_Mirror = camMirror;
    cm->image_Mirror = H(mo);
    cm->timeObject = H(&barBack->gameObject());
    cm->Levelfinish = H(WinPanel(canvas, "Levelfinish", cm, cm->giveMoney, cm->bonus));
    GameObject* lose = LosePanel(canvas, "Gameover", TextKeys::level_failed, cm, cm->win);
    cm->reasonRedLight = Reason(PanelOf(lose), "reasonRedLight", TextKeys::level_red_light);
    cm->reasonWrongWay = Reason(PanelOf(lose), "reasonWrongWay", TextKeys::level_wrong_way);
    cm->reasonCrashed = Reason(PanelOf(lose), "reasonCrashed", TextKeys::level_crashed);
    cm->Gameover = H(lose);

    // Checkpoint, with the arrow over the car and the clock of seconds driven.
    GameObject* cpObj = w.CreateObject("GameManager_cp");
    auto* cpm = cpObj->AddComponent<checkpoint_menu>();
    cpm->time = bar->HandleAs<UiImage>();
    cpm->cam_Mirror = camMirror;
    cpm->image_Mirror = H(mo);
    GameObject* finished = WinPanel(canvas, "finished", cpm, cpm->giveMoney, cpm->bonus);
    cpm->collected = CreateText(PanelOf(finished), "collected", {{0.5f, 1}, {0, -210}, {900, 70}}, "", 48)->HandleAs<Text>();
    cpm->finished = H(finished);
    cpm->timeUp = H(LosePanel(canvas, "timeUp", TextKeys::level_time_up, cpm, cpm->win));
    cpObj->AddComponent<TimerForMission>()->timerText = timerText->HandleAs<Text>();
    GameObject* arrow = w.CreateObject("CheckpointArrow", cpObj);
    arrow->AddComponent<CheckpointArrow>()->car = H(car);
    GameObject* arrowLook = w.CreateObject("arrowLook", arrow);
    // Tipped towards the chase camera, which looks on it from about its own height.
    arrowLook->transform().SetLocalEulerAngles({55, 0, 0});
    arrowLook->transform().SetLocalScale(Vec3(1.7f));
    arrowLook->AddComponent<MeshRenderer>(
        Mesh::Extrude({{0, 0.5f}, {0.36f, 0.06f}, {0.14f, 0.06f}, {0.14f, -0.42f}, {-0.14f, -0.42f}, {-0.14f, 0.06f}, {-0.36f, 0.06f}}, 0.06f),
        Material::Make("ArrowGold", MaterialKind::Emissive, {1.0f, 0.78f, 0.15f, 1}))->castShadows = false;

    // The career route's sign arrows.
    GameObject* spawnerObj = w.CreateObject("spawner");
    auto* ok = spawnerObj->AddComponent<OkManager>();
    ok->sag = H(&sag->gameObject());
    ok->sol = H(&sol->gameObject());
    ok->ileri = H(&ileri->gameObject());

    careerObj->SetActive(false);
    cpObj->SetActive(false);
    spawnerObj->SetActive(false);

    auto* spawner = w.CreateObject("level_secimi")->AddComponent<level_secimi>();
    spawner->lvl_career = CityLevelPrefabs("career", *plan);
    spawner->lvl_checkpoint = CityLevelPrefabs("checkpoint", *plan);
    spawner->cp_icon = CheckpointMarkerPrefab();
    spawner->spawner = H(spawnerObj);
    spawner->gameManager_cp = H(cpObj);
    spawner->gameManager_career = H(careerObj);
    if (GameObject* camObj = w.FindPath("Main Camera", true)) {
        if (auto* cam = camObj->GetComponent<Camera>()) spawner->cam = cam->HandleAs<Camera>();
    }
}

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
    RegisterCatalogueScene("Free_0", [](World& w) { BuildCityMap(w, "Free_0"); });
    RegisterCatalogueScene("Free_1", [](World& w) { BuildCityMap(w, "Free_1"); });
}

}  // namespace vd
