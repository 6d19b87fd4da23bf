/*
 * Resets the process-wide state a level reads, loads its scene, puts a CourseAutopilot on the car
 * and steps frames until a result panel shows or the frame limit is reached. With a keyboard
 * driver, a KeyDriver system calls the pilot's step in place of the pilot's own FixedUpdate. The
 * outcome is read from the scene's panels and a few static flags, then the shared statics are put
 * back for the next run. Those statics mean that two runs must not overlap.
 */
#include "course_run.h"

#include <algorithm>
#include <cstdio>

#include "ads/ad_manager.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "course_autopilot.h"
#include "driver_model.h"
#include "headless_sim.h"
#include "levels/level_buttons.h"
#include "levels/manager_lap.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/course_scenes.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// A missing object counts as not shown, the same as an inactive one.
bool Shown(World& w, const char* name) {
    GameObject* o = w.FindPath(name, true);
    return o && o->activeInHierarchy();
}

}  // namespace

LevelOutcome RunCourseLevel(const CourseLevel& level, const DriverModel& driver) {
    const bool lap = level.kind == "lap";
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    SceneManager::ClearRegistry();
    const char* scene = lap ? "Lap" : "Ramp";
    SceneManager::Register(scene, SceneManager::kNoBuildIndex, lap ? BuildLapScene : BuildRampScene);
    // Prefs keeps a pointer to this local, so it is declared outside the sim's block and unhooked
    // before the function returns.
    SettingsStore store("");
    Prefs::Use(&store);
    ADManager::ResetShared();
    // The captured log is searched for an advert request after the run, so a line left by an
    // earlier level would count against this one.
    Log::ClearCaptured();
    (lap ? Level_Lap::selectedLeveL_lap : Level_Ramps::selectedLeveL_ramps) = level.number - 1;

    LevelOutcome r;
    {
        HeadlessSim sim;
        World& world = sim.world;
        Engine& engine = sim.engine;
        SceneManager::LoadScene(scene);
        const double dt = 1.0 / 60.0;
        engine.RunFrame(dt);

        GameObject* car = world.FindPath("Car_0");
        if (!car) {
            r.detail = "the scene has no car";
        } else {
            auto* pilot = car->AddComponent<CourseAutopilot>();
            pilot->route = level.route;
            pilot->closed = lap;
            pilot->car = car->GetComponent<VehicleController>()->HandleAs<VehicleController>();
            pilot->pace = driver.pace;
            pilot->byHand = driver.keys;
            pilot->reaction = driver.reaction;
            KeyDriver keys(driver, [pilot] { pilot->Think(); });
            if (driver.keys) engine.AddSystem(&keys);
            // A lap gets 5 s beyond its own time, so the game can call time before the loop gives
            // up: 60 s allows about 3900 frames.
            const double limit = lap ? level.time + 5 : 240;
            int frames = 0;
            for (; frames < static_cast<int>(limit / dt); ++frames) {
                engine.RunFrame(dt);
                // Breaking out skips the increment: a panel first seen on the 601st pass leaves
                // frames at 600, reported as 10.0 s.
                if (Shown(world, "Levelfinish") || Shown(world, "Gameover")) break;
            }
            float seconds = static_cast<float>(frames * dt);
            Vec3 c = car->transform().position();
            char buf[200];
            // A lap's result requests no advert; a ramp's requests its result advert.
            const bool advert = Log::CapturedContains("ShowAD:ShowWinAndLose");
            // True for a lap that requested an advert or a ramp that did not; won is not set here
            // although the finish was reached.
            if (Shown(world, "Levelfinish") && advert == lap) {
                std::snprintf(buf, sizeof buf, "%s", lap ? "won, but the lap's result requested an advert" : "won without the result's advert");
            } else if (Shown(world, "Levelfinish")) {
                r.won = true;
                r.seconds = seconds;
                if (lap) {
                    r.clock = level.time;
                    r.margin = level.time - seconds;
                }
                if (lap) std::snprintf(buf, sizeof buf, "lap in %.1f s of %.0f", seconds, level.time);
                else std::snprintf(buf, sizeof buf, "finish reached in %.1f s", seconds);
            } else {
                r.stuck = !lap && Shown(world, "reasonStuck");
                // The first reason that holds is reported, so a crash hides a fall in the same
                // run.
                const char* why = !Shown(world, "Gameover") ? "no result"
                                  : CollisionDetect::gameOver  ? "crashed"
                                  : mission_failed::m_failed   ? (lap ? "left the track" : "fell into the water")
                                  : !lap && Shown(world, "reasonStuck") ? "stuck short of the finish"
                                                               : "time ran out";
                std::snprintf(buf, sizeof buf, "%s after %.1f s, %.0f m along, car at (%.1f, %.1f, %.1f) at %.1f m/s", why,
                              seconds, pilot->progress(), c.x, c.y, c.z,
                              car->GetComponent<VehicleController>()->speed());
            }
            // The engine outlives keys, which ends with this branch, so it must let go of it here.
            if (driver.keys) engine.RemoveSystem(&keys);
            r.detail = buf;
            // This refers to the pilot's own list, so it is read before ClearScene.
            const std::vector<CourseAutopilot::TakeOff>& flown = pilot->takeOffs();
            // Lip speeds of 21 and 18 against a planned 20 give 1 and -2; the larger excess is
            // kept.
            for (const CourseAutopilot::TakeOff& k : flown) r.overFed = std::max(r.overFed, k.speed - k.planned);
            if (!lap && mission_failed::m_failed && !flown.empty()) {
                r.fellPastTakeOff = pilot->progress() - flown.back().lip;
                std::snprintf(buf, sizeof buf, ", %.0f m past its last take-off", r.fellPastTakeOff);
                r.detail += buf;
            }
            for (const CourseAutopilot::TakeOff& k : flown) {
                // Looping by reference lets the address test find the first entry, which opens the
                // phrase.
                std::snprintf(buf, sizeof buf, "%s%.1f m/s (kicker met at %.1f, planned %.1f)",
                              &k == &flown.front() ? "; took off at " : ", ", k.speed, k.foot, k.planned);
                r.detail += buf;
            }
        }
        world.ClearScene();
    }
    Prefs::Use(nullptr);
    ADManager::ResetShared();
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    Level_Lap::selectedLeveL_lap = Level_Ramps::selectedLeveL_ramps = -1;
    // The last frame may leave a pedal down or the wheel turned, which would carry into the next
    // run.
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    steer::wheelAngle = 0;
    return r;
}

LevelOutcome CheckLapLevel(int levelNumber, const DriverModel& driver) {
    auto level = LoadCourseLevel("lap", levelNumber);
    if (!level) return {false, "the level file does not load"};
    return RunCourseLevel(*level, driver);
}

// The loaded level's kind picks the scene: whatever is not "lap" is played as a ramp.
LevelOutcome CheckRampLevel(int levelNumber, const DriverModel& driver) {
    auto level = LoadCourseLevel("ramp", levelNumber);
    if (!level) return {false, "the level file does not load"};
    return RunCourseLevel(*level, driver);
}

}  // namespace vd
