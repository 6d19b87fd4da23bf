/*
 * Plays a parking level in a simulation without a screen and turns the result into the outcome the
 * level check prints. A run loads the parking scene, puts the autopilot on the car and steps fixed
 * frames until the finish or game-over object shows or a frame limit is reached. The plain and the
 * upset check differ only in how they disturb the start and speed; both share the same run and the
 * same report. Preferences, scene registry, selected level, pedals and steering are global, so a
 * run sets them up first and clears them afterwards, and two runs must not overlap.
 */
#include "parking_run.h"

#include <cmath>
#include <cstdio>

#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/game_manager.h"
#include "levels/level_buttons.h"
#include "mode_check.h"
#include "parking_autopilot.h"
#include "headless_sim.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/parking_scenes.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// Remembers what the car hit, for the report.
class HitRecorder : public Component {
public:
    // Only the first obstacle touched is kept, as later hits are often just its consequence; empty
    // means none was recorded.
    std::string hit;
    void OnCollisionEnter(Collision& c) override {
        if (hit.empty() && c.tag() == "engel") {
            Vec3 p = c.gameObject().transform().position();
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s at (%.1f, %.1f)", c.gameObject().name().c_str(), p.x, p.z);
            hit = buf;
        }
    }
};

// An object that is missing counts as not shown, so callers need no null check.
bool Shown(World& w, const char* name) {
    GameObject* o = w.FindPath(name, true);
    return o && o->activeInHierarchy();
}

}  // namespace

ParkingRunResult RunParkingLevel(const ParkingLevel& level, const DriveUpset& upset, const DriverModel& driver) {
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    SceneManager::ClearRegistry();
    SceneManager::Register("Parking", SceneManager::kNoBuildIndex, BuildParkingScene);
    // Prefs is pointed at this local store, so it has to be detached again before the function
    // returns.
    SettingsStore store("");
    Prefs::Use(&store);

    ParkingRunResult r;
    {
        HeadlessSim sim;
        World& world = sim.world;
        Engine& engine = sim.engine;

        // The real parking scene, loaded the way its level button loads it.
        Level_Park::selectedLeveL_park = level.number - 1;
        SceneManager::LoadScene("Parking");
        const double dt = 1.0 / 60.0;
        // This frame runs before the lookups and is not part of the driven time.
        engine.RunFrame(dt);

        GameObject* car = world.FindPath("Car_0");
        auto* gm = world.FindObjectOfType<GameManager>();
        if (!car || !gm) {
            r.fault = "the parking scene has no car or no level controller";
        } else {
            auto* hits = car->AddComponent<HitRecorder>();
            auto* pilot = car->AddComponent<ParkingAutopilot>();
            // The autopilot's Start cuts the route into runs from the car's position, so route and
            // car must both be set before it runs.
            pilot->route = level.route;
            pilot->car = car->GetComponent<VehicleController>()->HandleAs<VehicleController>();
            // The factors multiply: at pace 1 an upset of 1.25 lifts the default 4 m/s forwards to
            // 5 m/s.
            pilot->cruiseSpeed *= upset.speedScale * driver.pace;
            pilot->reverseSpeed *= upset.speedScale * driver.pace;
            pilot->byHand = driver.keys;
            pilot->reaction = driver.reaction;
            // With a key driver the autopilot's own Update does nothing, and its Think is called
            // through this callback instead.
            KeyDriver keys(driver, [pilot] { pilot->Think(); });
            if (driver.keys) engine.AddSystem(&keys);
            if (upset.startShift != 0 || upset.startTurn != 0) {
                auto* body = car->GetComponent<Rigidbody>();
                Transform& t = car->transform();
                body->MovePosition(t.position() + t.right() * upset.startShift);
                // Multiplying from the left turns the car about the world's vertical axis,
                // whatever its present heading.
                body->MoveRotation(EulerDegrees({0, upset.startTurn, 0}) * t.rotation());
            }
            // Five seconds beyond the level's limit let the game itself declare the time out; a 60
            // s level gets about 3900 frames.
            const int maxFrames = static_cast<int>((level.time + 5) / dt);
            int frames = 0;
            for (; frames < maxFrames; ++frames) {
                engine.RunFrame(dt);
                if (Shown(world, "Levelfinish") || Shown(world, "Gameover")) break;
            }
            // The key driver is local to this block, so the engine must let go of it before it is
            // destroyed.
            if (driver.keys) engine.RemoveSystem(&keys);
            r.seconds = static_cast<float>(frames * dt);
            // The finish is tested first, so a win stands even if both objects show.
            if (Shown(world, "Levelfinish")) {
                r.won = true;
                // Stars are stored under the zero-based level index: level 7 reads "p_6".
                r.stars = Prefs::GetInt("p_" + std::to_string(level.number - 1), 0);
                r.timeLeft = gm->timer2;
            } else if (Shown(world, "Gameover")) {
                Vec3 c = car->transform().position();
                char buf[200];
                std::snprintf(buf, sizeof buf, "%s (%s) in run %d, car at (%.1f, %.1f) heading %.0f",
                              CollisionDetect::gameOver ? "touched an obstacle" : "time ran out", hits->hit.c_str(),
                              pilot->run(), c.x, c.z, car->transform().eulerAngles().y);
                r.fault = buf;
            } else {
                // The frame limit ran out with neither object showing.
                r.fault = "no result";
            }
        }
        world.ClearScene();
    }
    Prefs::Use(nullptr);
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    Level_Park::selectedLeveL_park = -1;
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    steer::wheelAngle = 0;
    return r;
}

}  // namespace vd

namespace vd {
namespace {

// A lost run returns early and keeps the defaults: no margin (NAN) and -1 stars.
LevelOutcome Outcome(const ParkingLevel& level, const ParkingRunResult& r) {
    LevelOutcome o;
    o.won = r.won;
    o.seconds = r.seconds;
    o.clock = level.time;
    if (!r.won) {
        o.detail = r.fault;
        return o;
    }
    o.stars = r.stars;
    o.margin = r.timeLeft;
    // The drive time is what tools/make_parking_levels.py --tune reads back from these lines.
    char text[160];
    // The drive time here comes from the level's clock, not from the frame count: a 60 s limit
    // with 31 s left reads as 29.0 s driven.
    std::snprintf(text, sizeof text, "%d star%s, %.1f s left, drove %.1f s", r.stars, r.stars == 1 ? "" : "s",
                  r.timeLeft, level.time - r.timeLeft);
    o.detail = text;
    return o;
}

}  // namespace

LevelOutcome CheckParkingLevelUpset(int levelNumber, const DriverModel& driver) {
    auto level = LoadParkingLevel(levelNumber);
    if (!level) return {false, "the level file does not load"};
    // Each level gets its own mix, the same every run: off to either side, turned either way,
    // a quarter faster or slower.
    const float sign = levelNumber % 2 ? 1.0f : -1.0f;
    // Level 3 starts 0.3 m right, turned -3 degrees, at 0.75 speed; level 4 starts 0.3 m left,
    // also turned -3, at 1.25. The mix repeats every 12 levels.
    DriveUpset upset{0.3f * sign, 3.0f * (levelNumber % 3 == 0 ? -sign : sign), levelNumber % 4 < 2 ? 1.25f : 0.75f};
    LevelOutcome o = Outcome(*level, RunParkingLevel(*level, upset, driver));
    char text[96];
    std::snprintf(text, sizeof text, " (started %+.1f m, %+.0f deg, at %.0f%% speed)", upset.startShift,
                  upset.startTurn, upset.speedScale * 100);
    o.detail += text;
    o.stars = -1;  // off its stride the stars say nothing of the level
    return o;
}

LevelOutcome CheckParkingLevel(int levelNumber, const DriverModel& driver) {
    auto level = LoadParkingLevel(levelNumber);
    if (!level) return {false, "the level file does not load"};
    return Outcome(*level, RunParkingLevel(*level, {}, driver));
}

}  // namespace vd
