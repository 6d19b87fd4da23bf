#include "scenes/parking_scenes.h"

#include <string>

#include "content/edge_walls.h"
#include "content/level_data.h"
#include "content/parking_content.h"
#include "content/player_car.h"
#include "content/props.h"
#include "garage/modifiye.h"
#include "controls/in_car_panel.h"
#include "controls/vehicle_input_bridge.h"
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
#include "scenes/level_ui.h"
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

void Lot(World& w) {
    // A wide asphalt lot with a low wall round it, so no level can be left.
    GameObject* ground = w.CreateObject("Lot");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {240, 1, 240};
    GameObject* surface = w.CreateObject("LotSurface", ground);
    surface->transform().SetLocalPosition({0, 0.5f, 0});
    surface->AddComponent<MeshRenderer>(Mesh::Plane(240, 240, 24),
                                        Material::Make("Asphalt", MaterialKind::Opaque, {0.26f, 0.27f, 0.29f, 1}));
    MakeEdgeWalls(w, 109.75f, 0.9f);
}

GameObject* StarDisplay(GameObject* panel, int stars) {
    UiImage* img = CreateImage(panel, "stars" + std::to_string(stars), {{0.5f, 1}, {0, -250}, {540, 180}}, {1, 1, 1, 1},
                               StarRowSprites()[static_cast<std::size_t>(stars)]);
    img->raycastTarget = false;
    img->gameObject().SetActive(false);
    return &img->gameObject();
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
    CreateHandlerButton(wp, "NextLevel", {{0.5f, 0}, {410, 110}, {340, 110}}, TextKeys::level_next,
                        [gm] { gm->NextLevel(); }, kGreen);
    CreateHandlerButton(wp, "Restart", {{0.5f, 0}, {90, 110}, {280, 110}}, TextKeys::level_restart,
                        [gm] { gm->Restart(); }, kBlue);
    CreateHandlerButton(wp, "LevelSelect", {{0.5f, 0}, {-200, 110}, {280, 110}}, TextKeys::level_levels,
                        [gm] { gm->LevelSelect(); }, kGrey);
    CreateHandlerButton(wp, "Menu", {{0.5f, 0}, {-460, 110}, {220, 110}}, TextKeys::level_menu, [gm] { gm->Menu(); },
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
    Lot(w);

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
    w.CreateObject("Arrows")->AddComponent<OkManager>();

    GameObject* managerObj = w.CreateObject("GameManager");
    auto* gm = managerObj->AddComponent<GameManager>();
    gm->car = H(car);
    gm->cam_Mirror = parts ? parts->camMirror : Handle<GameObject>();
    BuildParkingUi(w, gm);
    GameObject* canvas = w.FindPath("ParkingUi", true);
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
    GameObject* cam = w.CreateObject("Main Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0.09f, 0.11f, 0.16f, 1};

    GameObject* canvas = CreateCanvas(w, "SelectParking");
    CreateLabel(canvas, "Title", {{0.5f, 1}, {0, -90}, {1200, 110}}, TextKeys::select_parking, 80);
    GameObject* loading = CreateLoadingOverlay(canvas);
    // Drawn over the buttons: the overlay must be the last child.
    loading->transform().SetParent(nullptr, false);
    loading->transform().SetParent(&canvas->transform(), false);

    constexpr int kColumns = 8;
    for (int n = 1; n <= 40; ++n) {
        int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
        Vec2 pos{-770.0f + col * 220.0f, 300.0f - row * 170.0f};
        Button* b = CreateButton(canvas, std::to_string(n), {{0.5f, 0.5f}, pos, {190, 150}}, std::to_string(n),
                                 {0.18f, 0.40f, 0.78f, 1});
        if (Transform* label = b->transform().Find("Text")) {
            label->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 22}, {180, 80});
        }
        auto* level = b->gameObject().AddComponent<Level_Park>();
        level->loading = loading->handle();
        b->onClick.AddListener(level, [level] { level->Bas(); });
        UiImage* stars = CreateImage(&b->gameObject(), "Stars", {{0.5f, 0}, {0, 34}, {150, 50}}, {1, 1, 1, 1});
        stars->raycastTarget = false;
        stars->gameObject().AddComponent<LevelStar>();
        if (n > 1) {
            UiImage* lock = CreateImage(&b->gameObject(), "Lock", {{0.5f, 0.5f}, {0, 0}, {190, 150}}, {0, 0, 0, 0.55f},
                                        Sprites::RoundedPanel());
            lock->type = ImageType::Sliced;
            lock->raycastTarget = false;
            lock->gameObject().AddComponent<Locks>()->str = "p_";
        }
    }
    Button* back = CreateHandlerButton(canvas, "Back", {{0, 1}, {150, -90}, {220, 100}}, TextKeys::common_back,
                                       [] { SceneManager::LoadScene(0); }, {0.32f, 0.36f, 0.44f, 1});
    (void)back;
}

}  // namespace vd
