#include <benchmark/benchmark.h>

#include "content/player_car.h"
#include "garage/car_dressing.h"
#include "menu/menu.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/main_menu_scene.h"

using namespace vd;

namespace {

// The main menu as the game runs it, built and started once, on an in-memory store.
struct MainMenu {
    SettingsStore store{""};
    World world;
    Engine engine{world};
    PhysicsWorld physics;
    TweenSystem tweens;
    UiSystem ui;
    Menu* menu = nullptr;
    MainMenu() {
        Prefs::Use(&store);
        world.MakeCurrent();
        physics.MakeCurrent();
        engine.AddSystem(&physics);
        engine.AddSystem(&tweens);
        engine.AddSystem(&ui);
        Input::SetScreenSize(1280, 720);
        BuildMainMenuScene(world);
        engine.RunFrame(1.0 / 60.0);
        menu = FindObjectOfType<Menu>();
    }
    ~MainMenu() {
        Tween::KillAll();
        world.ClearScene();
        Menu::instance.reset();
        Prefs::Use(nullptr);
    }
    void Settle() {
        for (int i = 0; i < 70; ++i) engine.RunFrame(1.0 / 60.0);
    }
};

// The Garage button: the panel and its fourteen category buttons come in, and the frame that
// shows them first is run (layout included).
void BM_OpenGaragePanel(benchmark::State& state) {
    MainMenu m;
    for (auto _ : state) {
        m.menu->Garage();
        m.engine.RunFrame(1.0 / 60.0);
        state.PauseTiming();
        m.menu->Garage_back();
        m.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGaragePanel)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Opening a category screen: its item buttons with their pictures, prices and locks.
void BM_OpenRimScreen(benchmark::State& state) {
    MainMenu m;
    m.menu->Garage();
    m.Settle();
    for (auto _ : state) {
        m.menu->Jant();
        m.engine.RunFrame(1.0 / 60.0);
        state.PauseTiming();
        m.menu->Jant_back();
        m.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRimScreen)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Dressing the garage car: one owned item picked in every category, each stored.
void BM_DressGarageCarItemByItem(benchmark::State& state) {
    MainMenu m;
    for (const CategoryInfo& c : kCategories) Prefs::SetInt(c.owned.family(3), 1);
    for (auto _ : state) {
        for (const CategoryInfo& c : kCategories) m.menu->ItemClick(c.id, 3);
    }
    state.counters["selected"] = Prefs::GetInt(Keys::driver.name, 0);  // 3: the owned path ran
}
BENCHMARK(BM_DressGarageCarItemByItem)->Unit(benchmark::kMicrosecond);

// What a level car gets when its scene starts: every stored selection read and put on.
void BM_DressLevelCar(benchmark::State& state) {
    MainMenu m;
    PlayerCarParts* parts = FindCarParts(&m.menu->wheelCol.get()->gameObject());
    for (auto _ : state) {
        CarSelection s = CarSelection::FromPrefs();
        DressCar(*parts, s, WindowTable::Level);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DressLevelCar)->Unit(benchmark::kMicrosecond);

// Building and starting the whole main menu: the garage car with every alternative and the
// garage's 230 item buttons.
void BM_BuildMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        MainMenu m;
        benchmark::DoNotOptimize(m.menu);
    }
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
