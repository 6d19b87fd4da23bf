/*
 * Assembles two scenes in code: the drivable parking lot and the screen where its levels are
 * picked. The choice reaches the lot through the static Level_Park::selectedLeveL_park, which
 * decides the level data and the car's start pose. The lot is built in a fixed order, since the UI
 * step reads the car from the game manager and writes its own widgets back into the manager's
 * fields. The HUD cover from the driving rig, when there is one, is then given the result panels
 * and the sign overlays.
 */
#include "scenes/parking_scenes.h"

#include <string>

#include "content/level_data.h"
#include "content/parking_content.h"
#include "content/parking_lot.h"
#include "content/player_car.h"
#include "content/props.h"
#include "garage/modifiye.h"
#include "controls/in_car_panel.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/finish_spot_light.h"
#include "levels/game_manager.h"
#include "levels/hud_cover.h"
#include "levels/level_buttons.h"
#include "levels/level_spawners.h"
#include "levels/level_stars.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/sprites.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/driving_rig.h"
#include "scenes/level_select_scene.h"
#include "localization/ui_kit.h"
#include "scenes/result_panels.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using namespace Palette;

// Fog always starts at 80, so fogEnd has to lie beyond that; the parking lot passes 420, a band of
// 340.
void Sun(World& w, float fogEnd) {
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->shadows = true;
    // Bound by reference so the fog values land in the component itself, not in a copy.
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fogStart = 80;
    env.fogEnd = fogEnd;
}

// The count indexes StarRowSprites() directly, so it must be a valid index there; the caller
// passes 1 to 3. The image starts hidden.
GameObject* StarDisplay(GameObject* panel, int stars) {
    UiImage* img = CreateImage(panel, "stars" + std::to_string(stars), {{0.5f, 0.5f}, {0, 0}, {540, 180}}, {1, 1, 1, 1},
                               StarRowSprites()[static_cast<std::size_t>(stars)]);
    img->raycastTarget = false;
    img->gameObject().SetActive(false);
    return &img->gameObject();
}

// The arrows the sign zones light, beside the mirror: in view, but over the sky, not the course.
constexpr Box kSignBox{{0.5f, 1}, {400, -160}, {150, 150}};
// All four displays share kSignBox, so two active at once would draw over each other. Each starts
// hidden, and ok receives the handles through which it can be shown.
void BuildSignArrows(GameObject* canvas, OkManager* ok, HudCover* cover) {
    auto arrow = [&](const char* name, float turn, bool mirrored) {
        UiImage* back = CreateImage(canvas, name, kSignBox, {0.05f, 0.25f, 0.7f, 0.85f},
                                    Sprites::RoundedPanel());
        back->type = ImageType::Sliced;
        back->raycastTarget = false;
        Sprite s = Sprites::Arrow();
        // Swapping the horizontal texture coordinates flips the picture without a second sprite: u
        // running 0 to 1 becomes 1 to 0. Only the local copy s changes.
        if (mirrored) std::swap(s.uvMin.x, s.uvMax.x);
        UiImage* icon = CreateImage(&back->gameObject(), "Icon", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, {1, 1, 1, 1}, s);
        icon->raycastTarget = false;
        icon->transform().SetLocalRotation(EulerDegrees({0, 0, turn}));
        back->gameObject().SetActive(false);
        return H(&back->gameObject());
    };
    ok->sag = arrow("sag", 0, false);
    ok->sol = arrow("sol", 0, true);
    ok->ileri = arrow("ileri", 90, false);
    // The sign display: a parking sign, for zones that announce the car park itself.
    UiImage* sign = CreateImage(canvas, "yon_sign", kSignBox, {0.05f, 0.25f, 0.7f, 0.85f},
                                Sprites::RoundedPanel());
    sign->type = ImageType::Sliced;
    sign->raycastTarget = false;
    CreateText(&sign->gameObject(), "P", {{0.5f, 0.5f}, {0, 0}, {150, 150}}, "P", 120);
    sign->gameObject().SetActive(false);
    ok->yon_sign = H(&sign->gameObject());
    // The cover may be null; the signs are still built and handed to ok, just not registered as
    // overlays.
    if (cover) cover->overlays.insert(cover->overlays.end(), {ok->sag, ok->sol, ok->ileri, ok->yon_sign});
}

// gm->car must be set before this call, because the rig is built around that car.
DrivingRig BuildParkingUi(World& w, GameManager* gm) {
    GameObject* canvas = CreateCanvas(w, "ParkingUi");
    GameObject* car = gm->car.get();
    DrivingRig rig = AddDrivingRig(w, car, canvas);
    gm->Control = rig.panel.control;
    gm->cam_Mirror = rig.camMirror;
    gm->image_Mirror = rig.imageMirror;

    UiImage* barBack = CreateImage(canvas, "TimeBarBack", {{0.5f, 1}, {0, -50}, {820, 44}}, {0, 0, 0, 0.45f},
                                   Sprites::RoundedPanel());
    barBack->type = ImageType::Sliced;
    // Sized to leave an even rim inside the 820 by 44 backing: 10 at each end, 8 above and below.
    UiImage* bar = CreateImage(&barBack->gameObject(), "timeBar", {{0.5f, 0.5f}, {0, 0}, {800, 28}}, kGreen);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    gm->time = bar->HandleAs<UiImage>();

    // One set of exits serves both result panels. The lambdas hold gm as a raw pointer, so the
    // manager must outlive the buttons that call them.
    ResultExits exits;
    exits.next = [gm] { gm->NextLevel(); };
    exits.restart = [gm] { gm->Restart(); };
    exits.levelSelect = [gm] { gm->LevelSelect(); };
    exits.menu = [gm] { gm->Menu(); };
    exits.bonus = [gm] { gm->NetConnetBonus(); };
    exits.skip = [gm] { gm->NetConnetWin(); };

    ResultPanel win = BuildWinPanel(canvas, "Levelfinish", TextKeys::level_parked, exits);
    // Matches the 540 by 180 image made by StarDisplay, so change both together.
    win.slot->GetComponent<LayoutElement>()->minSize = {540, 180};
    // Stored one below the star count: the three-star row sits at stars[2].
    for (int s = 1; s <= 3; ++s) gm->stars[static_cast<std::size_t>(s - 1)] = H(StarDisplay(win.slot, s));
    gm->giveMoney = win.giveMoney;
    gm->bonus = win.offer;
    gm->Levelfinish = H(win.root);

    ResultPanel lose = BuildLosePanel(canvas, "Gameover", TextKeys::level_failed, exits);
    gm->reasonCrashed = AddReason(lose, "reasonCrashed", TextKeys::level_crashed);
    gm->reasonTime = AddReason(lose, "reasonTime", TextKeys::level_time_up);
    // Mind the names: win holds the offer on the losing panel, while bonus holds the one on the
    // winning panel.
    gm->win = lose.offer;
    gm->Gameover = H(lose.root);
    // Has to come after both handles are assigned, as their current values are what gets inserted.
    if (HudCover* cover = rig.cover.get()) cover->panels.insert(cover->panels.end(), {gm->Levelfinish, gm->Gameover});
    return rig;
}

}  // namespace

void BuildParkingScene(World& w) {
    Sun(w, 420);
    BuildParkingLot(w);

    // With no level chosen (the scene loaded directly) the lot stays empty.
    int chosen = Level_Park::selectedLeveL_park;
    // The selection counts from 0 and the loader from 1, so a choice of 0 loads level 1. A
    // negative choice loads nothing, and the car then starts from a default PlacedItem.
    std::optional<ParkingLevel> level = chosen >= 0 ? LoadParkingLevel(chosen + 1) : std::nullopt;
    PlacedItem start = level ? level->start : PlacedItem{};
    GameObject* car = MakePlayerCar(w, {start.x, 0.45f, start.z}, start.heading);
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<CollisionDetect>();
    car->AddComponent<mission_failed>();
    DressLevelCar(car, {start.x, 0.45f, start.z}, start.heading);

    InstallPropLooks();
    auto* spawner = w.CreateObject("Spawner")->AddComponent<level_secim_park>();
    spawner->lvl_park = ParkingLevelPrefabs();
    auto* arrows = w.CreateObject("Arrows")->AddComponent<OkManager>();

    GameObject* managerObj = w.CreateObject("GameManager");
    auto* gm = managerObj->AddComponent<GameManager>();
    gm->car = H(car);
    managerObj->AddComponent<FinishSpotLight>()->manager = gm->HandleAs<GameManager>();
    DrivingRig rig = BuildParkingUi(w, gm);
    // The canvas is looked up by the name BuildParkingUi gave it, so this must run afterwards and
    // the two strings must agree.
    BuildSignArrows(w.FindPath("ParkingUi", true), arrows, rig.cover.get());
}

// The callback puts a Level_Park on the button object it is given, the type whose static selection
// BuildParkingScene reads.
void BuildSelectParkingScene(World& w) {
    BuildLevelSelectScene(w, {"SelectParking", TextKeys::select_parking, "p_",
                              [](GameObject& b) -> LevelButton* { return b.AddComponent<Level_Park>(); }, true});
}

}  // namespace vd
