// Plays career and checkpoint levels headless: the real city map scene, loaded the way its level
// button loads it, with the autopilot driving the level's route through the game's inputs.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "city_autopilot.h"
#include "driver_model.h"
#include "content/city.h"
#include "content/city_levels.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/career_menu.h"
#include "levels/level_buttons.h"
#include "mode_check.h"
#include "headless_sim.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/city_map_mode.h"
#include "scenes/city_scenes.h"
#include "track/checkpoint.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// Plays one level per call, from a clean start to a result. Shared statics are reset, a simulation
// is built, the city scene is loaded, and frames of 1/60 s run until a win or lose panel shows or
// the frame limit is reached. The outcome is read from the live scene before that is cleared. The
// contact recorder rides on the car and supplies the cause for a run that was not won. Mode, level
// choice and pedals all travel through statics, so runs must follow one another, and each puts
// them back at its end.
class ContactRecorder : public Component {
public:
    std::string what;
    void OnCollisionEnter(Collision& c) override { Note(c.gameObject(), c.tag()); }
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().CompareTag("fail")) Note(other.gameObject(), "fail");
        if (other.gameObject().GetComponent<t_light_red>()) Note(other.gameObject(), "red light");
    }

private:
    void Note(GameObject& o, const std::string& tag) {
        // The first contact that counts is kept and later ones are dropped: a car that hits
        // traffic and then slides into a fail zone still reports the traffic car.
        if (!what.empty() || (tag != "engel" && tag != "TrafficCar" && tag != "fail" && tag != "red light")) return;
        Vec3 p = o.transform().position();
        char buf[120];
        std::snprintf(buf, sizeof buf, "%s %s at (%.1f, %.1f)", tag.c_str(), o.name().c_str(), p.x, p.z);
        what = buf;
    }
};

bool Shown(World& w, const char* name) {
    // A panel that is missing from the scene counts as not shown, so the frame loop simply goes
    // on.
    GameObject* o = w.FindPath(name, true);
    return o && o->activeInHierarchy();
}

LevelOutcome RunCityLevel(bool checkpoint, int number, const DriverModel& driver) {
    const char* mode = checkpoint ? "checkpoint" : "career";
    // Level numbers start at 1, the menus' selection at 0: level 1 is selected as 0.
    const int index = number - 1;
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    SceneManager::ClearRegistry();
    RegisterCityScenes();
    // Declared outside the inner block so that it outlives the simulation; Prefs lets go of it
    // before it is destroyed.
    SettingsStore store("");
    Prefs::Use(&store);
    LevelOutcome r;
    {
        HeadlessSim sim;
        World& world = sim.world;
        Engine& engine = sim.engine;

        CityMapMode::career = !checkpoint;
        CityMapMode::checkpoint = checkpoint;
        (checkpoint ? Level_Cp::selectedLeveL_cp : Level_Career::selectedLeveL_career) = index;
        AddTime::SeedPlaces(static_cast<unsigned>(number));  // the same pickup places every run
        SceneManager::LoadScene(CityMapFor(index));
        const double dt = 1.0 / 60.0;
        // This frame comes before the lookups and outside the loop, so it is not part of the
        // reported seconds.
        engine.RunFrame(dt);

        GameObject* car = world.FindPath("Car_0");
        CityMapInfo* map = world.FindObjectOfType<CityMapInfo>();
        // Each lookup needs the one before: no map gives no level, and no level no route. Testing
        // the route below therefore covers the level too.
        std::optional<CityLevel> level = map ? LoadCityLevel(mode, number, map->plan) : std::nullopt;
        std::optional<CityRoute> route = level ? RouteOfLevel(*level, map->plan) : std::nullopt;
        if (!car || !map || !route) {
            r.detail = "the map, its car or the level's route is missing";
        } else {
            auto* contacts = car->AddComponent<ContactRecorder>();
            auto* pilot = car->AddComponent<CityAutopilot>();
            pilot->route = *route;
            pilot->car = car->GetComponent<VehicleController>()->HandleAs<VehicleController>();
            pilot->map = map->HandleAs<CityMapInfo>();
            // Multiplies the pilot's speeds in place, so it is called once per pilot: 0.85 applied
            // twice would leave about 0.72.
            pilot->SetPace(driver.pace);
            // With keys the pilot's own Update does nothing and the key driver calls Think
            // instead; otherwise Update does it.
            pilot->byHand = driver.keys;
            pilot->reaction = driver.reaction;
            pilot->obeysLights = !checkpoint;
            KeyDriver keys(driver, [pilot] { pilot->Think(); });
            // The engine is given the address of a local, so it has to be removed again before
            // this branch ends.
            if (driver.keys) engine.AddSystem(&keys);
            const char* winPanel = checkpoint ? "finished" : "Levelfinish";
            const char* losePanel = checkpoint ? "timeUp" : "Gameover";
            // Pickups give time back, so a checkpoint run may outlast the level's clock.
            const double limit = checkpoint ? level->time * 2.0 + 5.0 : 900.0;
            // A 60 s checkpoint clock gives 125 s, about 7500 frames; a career level gets about
            // 54000.
            const int maxFrames = static_cast<int>(limit / dt);
            int frames = 0;
            for (; frames < maxFrames; ++frames) {
                engine.RunFrame(dt);
                if (Shown(world, winPanel) || Shown(world, losePanel)) break;
            }
            if (driver.keys) engine.RemoveSystem(&keys);
            const float seconds = static_cast<float>(frames * dt);
            r.seconds = seconds;
            char buf[240];
            if (Shown(world, winPanel)) {
                r.won = true;
                if (checkpoint) {
                    auto* cm = world.FindObjectOfType<checkpoint_menu>();
                    UiImage* bar = cm ? cm->time.get() : nullptr;
                    // The time left is read back from the bar: a quarter full with a timer of 80
                    // gives 20 s. Without a bar it is 0.
                    float left = bar ? bar->fillAmount * cm->timer : 0;
                    r.clock = static_cast<float>(level->time);
                    r.margin = left;
                    std::snprintf(buf, sizeof buf, "%.1f s left (%d s on the clock, %.0f s driven, %d checkpoints, %.0f m)",
                                  left, level->time, seconds, Checkpoint::cp_total, pilot->distanceDriven());
                } else {
                    const int junctions = static_cast<int>(route->junctions.size());
                    std::snprintf(buf, sizeof buf, "%.0f m driven in %.0f s, %d junction%s, %d traffic cars",
                                  pilot->distanceDriven(), seconds, junctions, junctions == 1 ? "" : "s", level->traffic);
                }
            } else {
                Vec3 c = car->transform().position();
                // Tested in order, so "crashed" is what remains when neither flag is set; "no
                // result" means the frames ran out with no panel up.
                const char* why = Shown(world, losePanel)
                                      ? (checkpoint ? "time ran out"
                                         : t_light_red::kirmizi ? "ran a red light"
                                         : mission_failed::m_failed ? "entered a fail zone"
                                                                    : "crashed")
                                      : "no result";
                std::snprintf(buf, sizeof buf, "%s (%s) after %.0f s, car at (%.1f, %.1f), %.0f of %.0f m, waiting for %s", why,
                              contacts->what.c_str(), seconds, c.x, c.z, pilot->progress(), route->length(),
                              pilot->waitingFor().empty() ? "nothing" : pilot->waitingFor().c_str());
            }
            r.detail = buf;
        }
        world.ClearScene();
    }
    Prefs::Use(nullptr);
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    Level_Career::selectedLeveL_career = Level_Cp::selectedLeveL_cp = -1;
    CityMapMode::career = CityMapMode::checkpoint = false;
    // The pilot's last pedals and wheel angle would otherwise still be applied when the next run
    // starts.
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    steer::wheelAngle = 0;
    return r;
}

}  // namespace

LevelOutcome CheckCareerLevel(int levelNumber, const DriverModel& driver) {
    return RunCityLevel(false, levelNumber, driver);
}

LevelOutcome CheckCheckpointLevel(int levelNumber, const DriverModel& driver) {
    return RunCityLevel(true, levelNumber, driver);
}

}  // namespace vd
