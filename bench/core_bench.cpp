#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace vd;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BuildObjects(World& w, int count) {
    GameObject* root = w.CreateObject("root");
    for (int i = 0; i < count - 1; ++i) {
        GameObject* o = w.CreateObject("prop", (i % 10 == 0) ? nullptr : root);
        o->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
    }
}

}  // namespace

// A scene of 10,000 objects built and woken, then cleared, through the real load path.
static void BM_BuildScene10k(benchmark::State& state) {
    Time::Reset();
    SceneManager::ClearRegistry();
    SceneManager::Register("Bench", 0, [](World& w) { BuildObjects(w, 10000); });
    World world;
    world.MakeCurrent();
    Engine engine(world);
    for (auto _ : state) {
        SceneManager::LoadScene(0);
        engine.RunFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(world.objects().size());
    }
    SceneManager::ClearRegistry();
    SceneManager::Reset();
}
BENCHMARK(BM_BuildScene10k)->Unit(benchmark::kMillisecond);

// One whole frame over 5,000 components that each do a little work in Update; the per-item
// figure is the dispatch cost per component and frame.
static void BM_FrameOver5000Components(benchmark::State& state) {
    Time::Reset();
    World world;
    world.MakeCurrent();
    Engine engine(world);
    for (int i = 0; i < 5000; ++i) world.CreateObject("spinner")->AddComponent<Spinner>();
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FrameOver5000Components)->Unit(benchmark::kMicrosecond);

// Finding an object by name in a scene of 2,000 (what Start methods do).
static void BM_FindByNameIn2000(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    for (int i = 0; i < 1999; ++i) world.CreateObject("prop");
    world.CreateObject("finish");
    world.FlushCreated();
    for (auto _ : state) benchmark::DoNotOptimize(world.FindPath("finish"));
}
BENCHMARK(BM_FindByNameIn2000)->Unit(benchmark::kMicrosecond);
