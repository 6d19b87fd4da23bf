/*
 * Builds the lap and ramp selection screens and the two level scenes. Both level scenes follow the
 * same path: light and ground, the chosen level's start, the car, the spawner with the level
 * prefabs, the controller, then the canvas with the driving rig and result panels. The helpers
 * hold what the two share, and each builder adds its own fog, ground and reasons for failing. The
 * car must exist before the canvas, because the rig attaches itself to it, and the rig before the
 * panels, which take its handles.
 */
#include "scenes/course_scenes.h"

#include <optional>

#include "content/course_content.h"
#include "content/course_levels.h"
#include "content/player_car.h"
#include "controls/speed_readout.h"
#include "controls/vehicle_input_bridge.h"
#include "garage/driver_instantiate.h"
#include "garage/modifiye.h"
#include "levels/level_buttons.h"
#include "levels/level_spawners.h"
#include "levels/hud_cover.h"
#include "levels/manager_lap.h"
#include "levels/ramps_menu.h"
#include "localization/text_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/settings_store.h"
#include "platform/ui/sprites.h"
#include "progress/keys.h"
#include "scenes/driving_rig.h"
#include "scenes/level_select_scene.h"
#include "scenes/result_panels.h"
#include "localization/ui_kit.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

using namespace Palette;

// The reference points into the live RenderSettings component, so the callers' later fog settings
// act on the scene itself. It holds only while that component exists.
Environment& Daylight(World& w, const Vec3& sunEuler) {
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles(sunEuler);
    sun->AddComponent<Light>()->shadows = true;
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Linear;
    env.shadowDistance = 60;
    return env;
}

// Without solid there is only a picture: no collider is added and a car passes through it.
void Ground(World& w, const char* name, float y, float size, const Vec4& colour, bool solid) {
    GameObject* g = w.CreateObject(name);
    g->transform().SetPosition({0, y, 0});
    auto* r = g->AddComponent<MeshRenderer>(Mesh::Plane(size, size, size / 8), Material::Make(name, MaterialKind::Opaque, colour));
    r->castShadows = false;
    if (solid) {
        // Two triangles: a box this wide makes the wheels' rays and the contacts jitter.
        auto* c = g->AddComponent<MeshCollider>();
        // Corners are relative to the object, which already stands at height y: a size of 1800
        // puts them at -900 and 900.
        float e = size * 0.5f;
        c->vertices = {{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}};
        // Both triangles share the diagonal from corner 0 to corner 2, and their order makes each
        // face point up, towards the car.
        c->indices = {0, 2, 1, 0, 3, 2};
    }
}

// The player's car at the level's start, with what every course level puts on it.
GameObject* CourseCar(World& w, const std::optional<CourseLevel>& level, bool crashes) {
    // With no level a default box gives the pose, so the scene still opens with a car in it. Only
    // the turn about y is used; any tilt of the start box is dropped.
    CourseBox start = level ? level->start : CourseBox{};
    GameObject* car = MakePlayerCar(w, start.position + Vec3(0, 0.45f, 0), start.euler.y);
    car->AddComponent<VehicleInputBridge>();
    // The lap scene asks for this and has a crashed reason to show; the ramp scene asks for
    // neither.
    if (crashes) car->AddComponent<CollisionDetect>();
    car->AddComponent<mission_failed>();
    car->AddComponent<Modifiye>();
    SeatDriver(car);
    return car;
}

struct LevelCanvas {
    GameObject* canvas = nullptr;
    DrivingRig rig;
};

LevelCanvas DrivingCanvas(World& w, GameObject* car, const char* name) {
    LevelCanvas l;
    l.canvas = CreateCanvas(w, name);
    // Uses the rig's default options: far planes of 400, 400 and 250, no drift text and the mirror
    // at -160.
    l.rig = AddDrivingRig(w, car, l.canvas);
    return l;
}

// The win and lose panels, bound to the controller's handlers; returns the lose panel, for the
// mode's reason lines.
ResultPanel ResultPanels(LevelCanvas& ui, LevelController* gm, const char* winTitle) {
    GameObject* canvas = ui.canvas;
    // The controller is taken by its base class, so one function serves both modes. These handles
    // come from the rig, which must already be built.
    gm->Control = ui.rig.panel.control;
    gm->cam_Mirror = ui.rig.camMirror;
    gm->image_Mirror = ui.rig.imageMirror;
    // One set of exits serves both panels. The lambdas hold a bare pointer, so the controller has
    // to outlive the buttons.
    ResultExits e;
    e.next = [gm] { gm->NextLevel(); };
    e.restart = [gm] { gm->Restart(); };
    e.levelSelect = [gm] { gm->LevelSelect(); };
    e.menu = [gm] { gm->Menu(); };
    e.bonus = [gm] { gm->NetConnetBonus(); };
    e.skip = [gm] { gm->NetConnetWin(); };
    ResultPanel win = BuildWinPanel(canvas, "Levelfinish", winTitle, e);
    gm->giveMoney = win.giveMoney;
    gm->bonus = win.offer;
    gm->Levelfinish = H(win.root);
    ResultPanel lose = BuildLosePanel(canvas, "Gameover", TextKeys::level_failed, e);
    gm->win = lose.offer;
    gm->Gameover = H(lose.root);
    if (HudCover* cover = ui.rig.cover.get()) cover->panels.insert(cover->panels.end(), {gm->Levelfinish, gm->Gameover});
    return lose;
}

// The take-offs of a ramp course, for the speed readout's colour as each one comes up (the
// boards on the decks give their speeds).
void WatchTakeOffs(Ramps_Menu& gm, const CourseLevel& level) {
    // The readout is searched for in the current world, so this runs after the canvas is built. If
    // there is none, the take-offs are still stored and readout stays unset.
    gm.takeOffs = RampTakeOffs(level);
    if (SpeedReadout* readout = World::Current()->FindObjectOfType<SpeedReadout>()) gm.readout = readout->HandleAs<SpeedReadout>();
}

}  // namespace

void BuildSelectLapScene(World& w) {
    // The lambda names its return type, so that it yields the base class the selection screen
    // works with and not Level_Lap.
    BuildLevelSelectScene(w, {"SelectLap", TextKeys::select_lap, "lap_",
                              [](GameObject& b) -> LevelButton* { return b.AddComponent<Level_Lap>(); }});
}

void BuildSelectRampScene(World& w) {
    BuildLevelSelectScene(w, {"SelectRamp", TextKeys::select_ramp, "ramps_",
                              [](GameObject& b) -> LevelButton* { return b.AddComponent<Level_Ramps>(); }});
}

void BuildLapScene(World& w) {
    Environment& env = Daylight(w, {48, -30, 0});
    // Linear fog grows evenly between these distances: something 400 away is half fogged, and past
    // 650 only the fog colour is left.
    env.fogStart = 150;
    env.fogEnd = 650;
    Ground(w, "Grass", 0, 1800, {0.36f, 0.52f, 0.27f, 1}, true);

    int chosen = Level_Lap::selectedLeveL_lap;
    // A negative selection means none was made. Otherwise it counts from zero, so selection 4
    // loads level 5.
    std::optional<CourseLevel> level = chosen >= 0 ? LoadCourseLevel("lap", chosen + 1) : std::nullopt;
    GameObject* car = CourseCar(w, level, true);
    w.CreateObject("Spawner")->AddComponent<level_secimi_lap>()->lvl_lap = CourseLevelPrefabs("lap");

    auto* gm = w.CreateObject("Manager_Lap")->AddComponent<Manager_Lap>();
    LevelCanvas ui = DrivingCanvas(w, car, "LapUi");
    UiImage* barBack = CreateImage(ui.canvas, "TimeBarBack", {{0.5f, 1}, {0, -50}, {820, 44}}, {0, 0, 0, 0.45f},
                                   Sprites::RoundedPanel());
    barBack->type = ImageType::Sliced;
    UiImage* bar = CreateImage(&barBack->gameObject(), "timeBar", {{0.5f, 0.5f}, {0, 0}, {800, 28}}, kGreen);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    gm->time = bar->HandleAs<UiImage>();
    // The lose panel comes back so that this mode can hang its own reasons on it.
    ResultPanel lose = ResultPanels(ui, gm, TextKeys::level_lap_done);
    gm->reasonCrashed = AddReason(lose, "reasonCrashed", TextKeys::level_crashed);
    // The same field name as in the city's career mode, but here its line tells of leaving the
    // track.
    gm->reasonWrongWay = AddReason(lose, "reasonWrongWay", TextKeys::level_off_track);
    gm->reasonTime = AddReason(lose, "reasonTime", TextKeys::level_time_up);
}

void BuildRampScene(World& w) {
    Environment& env = Daylight(w, {38, 20, 0});
    env.fogStart = 180;
    env.fogEnd = 700;
    env.skyGround = {0.16f, 0.36f, 0.5f};
    // The lake: its surface is looks only; the fail zones of the level lie under the course, and
    // the bed stops a car that fell in.
    Ground(w, "Lake", 0, 4000, {0.12f, 0.36f, 0.52f, 1}, false);
    // Lies 8 below the visible surface, so a car sinks out of sight before it comes to rest.
    Ground(w, "LakeBed", -8, 4000, {0.2f, 0.22f, 0.2f, 1}, true);

    int chosen = Level_Ramps::selectedLeveL_ramps;
    std::optional<CourseLevel> level = chosen >= 0 ? LoadCourseLevel("ramp", chosen + 1) : std::nullopt;
    // No crash detection here: this mode's own reasons are falling and getting stuck.
    GameObject* car = CourseCar(w, level, false);
    w.CreateObject("Spawner")->AddComponent<level_secim_ramp>()->lvl_ramp = CourseLevelPrefabs("ramp");

    auto* gm = w.CreateObject("Ramps_Menu")->AddComponent<Ramps_Menu>();
    gm->car = H(car);
    LevelCanvas ui = DrivingCanvas(w, car, "RampUi");
    ResultPanel lose = ResultPanels(ui, gm, TextKeys::level_complete);
    gm->reasonFell = AddReason(lose, "FellHint", TextKeys::level_fell);
    gm->reasonStuck = AddReason(lose, "reasonStuck", TextKeys::level_stuck);
    // Comes after DrivingCanvas because it searches the finished scene. With no level there are no
    // take-offs to read.
    if (level) WatchTakeOffs(*gm, *level);
}

}  // namespace vd
