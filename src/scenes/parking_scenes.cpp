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
#include "platform/ui/sprites.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/driving_rig.h"
#include "scenes/level_select_scene.h"
#include "localization/ui_kit.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using namespace Palette;
constexpr Vec4 kPanelColor = kPanel;

void Sun(World& w, float fogEnd) {
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->shadows = true;
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fogStart = 80;
    env.fogEnd = fogEnd;
}

GameObject* StarDisplay(GameObject* panel, int stars) {
    UiImage* img = CreateImage(panel, "stars" + std::to_string(stars), {{0.5f, 1}, {0, -250}, {540, 180}}, {1, 1, 1, 1},
                               StarRowSprites()[static_cast<std::size_t>(stars)]);
    img->raycastTarget = false;
    img->gameObject().SetActive(false);
    return &img->gameObject();
}

// The arrows the sign zones light, beside the mirror: in view, but over the sky, not the course.
constexpr Box kSignBox{{0.5f, 1}, {400, -160}, {150, 150}};
void BuildSignArrows(GameObject* canvas, OkManager* ok) {
    auto arrow = [&](const char* name, float turn, bool mirrored) {
        UiImage* back = CreateImage(canvas, name, kSignBox, {0.05f, 0.25f, 0.7f, 0.85f},
                                    Sprites::RoundedPanel());
        back->type = ImageType::Sliced;
        back->raycastTarget = false;
        Sprite s = Sprites::Arrow();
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
}

void BuildParkingUi(World& w, GameManager* gm) {
    GameObject* canvas = CreateCanvas(w, "ParkingUi");
    GameObject* car = gm->car.get();
    DrivingRig rig = AddDrivingRig(w, car, canvas);
    gm->Control = rig.panel.control;

    UiImage* barBack = CreateImage(canvas, "TimeBarBack", {{0.5f, 1}, {0, -50}, {820, 44}}, {0, 0, 0, 0.45f},
                                   Sprites::RoundedPanel());
    barBack->type = ImageType::Sliced;
    UiImage* bar = CreateImage(&barBack->gameObject(), "timeBar", {{0.5f, 0.5f}, {0, 0}, {800, 28}}, kGreen);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    gm->time = bar->HandleAs<UiImage>();

    // The win panel.
    GameObject* win = CreateModalPanel(canvas, "Levelfinish", {1240, 820}, kPanelColor);
    GameObject* wp = win->transform().Find("Panel") ? &win->transform().Find("Panel")->gameObject() : win;
    CreateLabel(wp, "Title", {{0.5f, 1}, {0, -100}, {1000, 110}}, TextKeys::level_parked, 84);
    for (int s = 1; s <= 3; ++s) gm->stars[static_cast<std::size_t>(s - 1)] = H(StarDisplay(wp, s));
    CreateLabel(wp, "CoinsLabel", {{0.5f, 0.5f}, {-160, 10}, {300, 70}}, TextKeys::level_coins, 44, TextAnchor::MiddleRight);
    gm->giveMoney = CreateText(wp, "giveMoney", {{0.5f, 0.5f}, {160, 10}, {300, 70}}, "0", 52, TextAnchor::MiddleLeft)
                        ->HandleAs<Text>();
    gm->bonus = CreateHandlerButton(wp, "NetConnetBonus", {{0.5f, 0.5f}, {0, -110}, {560, 110}},
                                    TextKeys::level_double_reward, [gm] { gm->NetConnetBonus(); }, kOrange)
                    ->HandleAs<Button>();
    CreateHandlerButton(wp, "NextLevel", {{0.5f, 0}, {420, 110}, {340, 110}}, TextKeys::level_next,
                        [gm] { gm->NextLevel(); }, kGreen);
    CreateHandlerButton(wp, "Restart", {{0.5f, 0}, {80, 110}, {320, 110}}, TextKeys::level_restart,
                        [gm] { gm->Restart(); }, kBlue);
    CreateHandlerButton(wp, "LevelSelect", {{0.5f, 0}, {-220, 110}, {260, 110}}, TextKeys::level_levels,
                        [gm] { gm->LevelSelect(); }, kGrey);
    CreateHandlerButton(wp, "Menu", {{0.5f, 0}, {-475, 110}, {220, 110}}, TextKeys::level_menu, [gm] { gm->Menu(); },
                        kGrey);
    gm->Levelfinish = H(win);

    // The lose panel.
    GameObject* lose = CreateModalPanel(canvas, "Gameover", {1100, 760}, kPanelColor);
    GameObject* lp = &lose->transform().Find("Panel")->gameObject();
    CreateLabel(lp, "Title", {{0.5f, 1}, {0, -100}, {1000, 110}}, TextKeys::level_failed, 84);
    Text* crashed = CreateLabel(lp, "reasonCrashed", {{0.5f, 1}, {0, -230}, {1000, 90}}, TextKeys::level_crashed, 60);
    Text* timeUp = CreateLabel(lp, "reasonTime", {{0.5f, 1}, {0, -230}, {1000, 90}}, TextKeys::level_time_up, 60);
    crashed->color = timeUp->color = {1.0f, 0.45f, 0.35f, 1};
    crashed->gameObject().SetActive(false);
    timeUp->gameObject().SetActive(false);
    gm->reasonCrashed = H(&crashed->gameObject());
    gm->reasonTime = H(&timeUp->gameObject());
    CreateLabel(lp, "SkipHint", {{0.5f, 0.5f}, {0, -10}, {1000, 60}}, TextKeys::level_skip_hint, 36);
    gm->win = CreateHandlerButton(lp, "NetConnetWin", {{0.5f, 0.5f}, {0, -120}, {520, 110}}, TextKeys::level_skip,
                                  [gm] { gm->NetConnetWin(); }, kOrange)
                  ->HandleAs<Button>();
    CreateHandlerButton(lp, "Restart", {{0.5f, 0}, {160, 110}, {360, 110}}, TextKeys::level_try_again,
                        [gm] { gm->Restart(); }, kGreen);
    CreateHandlerButton(lp, "Menu", {{0.5f, 0}, {-260, 110}, {300, 110}}, TextKeys::level_menu, [gm] { gm->Menu(); },
                        kGrey);
    gm->Gameover = H(lose);
}

}  // namespace

void BuildParkingScene(World& w) {
    Sun(w, 420);
    BuildParkingLot(w);

    // With no level chosen (the scene loaded directly) the lot stays empty.
    int chosen = Level_Park::selectedLeveL_park;
    std::optional<ParkingLevel> level = chosen >= 0 ? LoadParkingLevel(chosen + 1) : std::nullopt;
    PlacedItem start = level ? level->start : PlacedItem{};
    GameObject* car = MakePlayerCar(w, {start.x, 0.45f, start.z}, start.heading);
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<CollisionDetect>();
    car->AddComponent<mission_failed>();
    DressLevelCar(car, {start.x, 0.45f, start.z}, start.heading);
    PlayerCarParts* parts = FindCarParts(car);

    InstallPropLooks();
    auto* spawner = w.CreateObject("Spawner")->AddComponent<level_secim_park>();
    spawner->lvl_park = ParkingLevelPrefabs();
    auto* arrows = w.CreateObject("Arrows")->AddComponent<OkManager>();

    GameObject* managerObj = w.CreateObject("GameManager");
    auto* gm = managerObj->AddComponent<GameManager>();
    gm->car = H(car);
    gm->cam_Mirror = parts ? parts->camMirror : Handle<GameObject>();
    managerObj->AddComponent<FinishSpotLight>()->manager = gm->HandleAs<GameManager>();
    BuildParkingUi(w, gm);
    GameObject* canvas = w.FindPath("ParkingUi", true);
    BuildSignArrows(canvas, arrows);
    RawImage* mirrorImage = nullptr;
    {
        GameObject* o = CreateUiObject(canvas, "image_Mirror", {{0.5f, 1}, {0, -160}, {480, 144}});
        mirrorImage = o->AddComponent<RawImage>();
        mirrorImage->texture.renderTarget = parts ? parts->mirrorTexture : 0;
        mirrorImage->raycastTarget = false;
        mirrorImage->uvMin = {1, 0};  // a mirror shows the view flipped left to right
        mirrorImage->uvMax = {0, 1};
    }
    gm->image_Mirror = H(&mirrorImage->gameObject());
    EnableMirror(parts);
}

void BuildSelectParkingScene(World& w) {
    BuildLevelSelectScene(w, {"SelectParking", TextKeys::select_parking, "p_",
                              [](GameObject& b) -> LevelButton* { return b.AddComponent<Level_Park>(); }, true});
}

}  // namespace vd
