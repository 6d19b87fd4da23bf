#include <benchmark/benchmark.h>

#include "levels/level_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "scenes/catalogue.h"

using namespace vd;

namespace {

// The systems a headless run has, around one world; scenes come from the real catalogue.
struct Game {
    World world;
    Engine engine{world};
    PhysicsWorld physics;
    TweenSystem tweens;
    UiSystem ui;
    Game() {
        Time::Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistry();
        RegisterScenes();
        world.MakeCurrent();
        physics.MakeCurrent();
        ui.SetPainting(false);
        engine.AddSystem(&physics);
        engine.AddSystem(&tweens);
        engine.AddSystem(&ui);
    }
    ~Game() {
        world.ClearScene();
        SceneManager::Reset();
        SceneManager::ClearRegistry();
    }
};

// From the load request to the end of the first frame: the old scene goes, the builder runs,
// every object wakes and starts. The previous copy is cleared outside the timing.
void LoadScene(benchmark::State& state, const char* scene, int parkingLevel) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.world.ClearScene();
        Level_Park::selectedLeveL_park = parkingLevel;
        state.ResumeTiming();
        SceneManager::LoadScene(scene);
        game.engine.RunFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(game.world.objects().size());
    }
    state.counters["objects"] = static_cast<double>(game.world.objects().size());
    state.counters["components"] = static_cast<double>(game.world.componentCount());
    Level_Park::selectedLeveL_park = -1;
}

// One second of the loaded scene, headless: what a frame costs once the load is done.
void RunScene(benchmark::State& state, const char* scene, int parkingLevel) {
    Game game;
    Level_Park::selectedLeveL_park = parkingLevel;
    SceneManager::LoadScene(scene);
    game.engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) game.engine.RunFrame(1.0 / 60.0);
    }
    Level_Park::selectedLeveL_park = -1;
}

}  // namespace

static void BM_LoadFreeMap(benchmark::State& state) { LoadScene(state, "FreeMap", -1); }
static void BM_LoadParkingLevel1(benchmark::State& state) { LoadScene(state, "Parking", 0); }
static void BM_FreeMapOneSecondHeadless(benchmark::State& state) { RunScene(state, "FreeMap", -1); }
static void BM_ParkingLevel1OneSecondHeadless(benchmark::State& state) { RunScene(state, "Parking", 0); }
BENCHMARK(BM_LoadFreeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadParkingLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeMapOneSecondHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParkingLevel1OneSecondHeadless)->Unit(benchmark::kMillisecond);
