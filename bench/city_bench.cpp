// One frame step on each city map with its heaviest level: the player's car on the level's
// route with the gas held, and the level's traffic (40 cars) keeping to the lanes and lights.
#include <benchmark/benchmark.h>

#include "content/city.h"
#include "content/town.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/level_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/settings_store.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/road_car.h"
#include "progress/city_map_mode.h"
#include "scenes/city_scenes.h"

using namespace vd;

namespace {

// Career levels 39 (on Free_1) and 40 (on Free_0) carry the most traffic.
void CityStep(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    SceneManager::ClearRegistry();
    RegisterCityScenes();
    SettingsStore store("");
    Prefs::Use(&store);
    {
        World world;
        world.MakeCurrent();
        PhysicsWorld physics;
        physics.MakeCurrent();
        Engine engine(world);
        engine.AddSystem(&physics);
        CityMapMode::career = true;
        Level_Career::selectedLeveL_career = level - 1;
        SceneManager::LoadScene(CityMapFor(level - 1));
        engine.RunFrame(0.02);
        VehicleInputBridge::gaz = 1;
        // Traffic gets going first.
        for (int i = 0; i < 200; ++i) engine.RunFrame(0.02);
        state.counters["traffic"] = static_cast<double>(world.FindObjectsOfType<TrafficCar>().size());
        // One fixed step per frame: the cost of one physics step with its FixedUpdates.
        for (auto _ : state) engine.RunFrame(0.02);
        VehicleInputBridge::gaz = 0;
        world.ClearScene();
    }
    Prefs::Use(nullptr);
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    CityMapMode::career = false;
    Level_Career::selectedLeveL_career = -1;
}
BENCHMARK(CityStep)->Arg(39)->Arg(40)->Unit(benchmark::kMicrosecond);

// One physics step of the free drive's town and its 24 everyday cars with the player's car
// parked in a middle junction: the traffic alone, queueing, turning and passing.
void TownTrafficStep(benchmark::State& state) {
    Time::Reset();
    World world;
    world.MakeCurrent();
    PhysicsWorld physics;
    physics.MakeCurrent();
    Engine engine(world);
    engine.AddSystem(&physics);
    BuildTown(world);
    AddTownTraffic(world);
    MakeRoadCar(world, "Car_0", Vec3(140, 0.6f, 190), 0)->SetTag("Player");
    for (int i = 0; i < 500; ++i) engine.RunFrame(0.02);
    state.counters["traffic"] = static_cast<double>(world.FindObjectsOfType<TrafficCar>().size());
    for (auto _ : state) engine.RunFrame(0.02);
    world.ClearScene();
}
BENCHMARK(TownTrafficStep)->Unit(benchmark::kMicrosecond);

}  // namespace
