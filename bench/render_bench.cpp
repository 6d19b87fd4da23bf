// The CPU side of a frame of the 3D gallery (3000 props and the showcase): gathering what is
// drawn, culling it against the main camera and grouping it into instanced batches.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_plan.h"
#include "scenes/gallery_3d.h"

namespace {

struct Gallery {
    vd::World world;
    vd::Camera* camera = nullptr;
    Gallery() {
        world.MakeCurrent();
        vd::BuildGallery3D(world);
        world.FlushCreated();
        camera = vd::Camera::main();
    }
};

void BM_CollectDrawItems(benchmark::State& state) {
    Gallery g;
    std::vector<vd::DrawItem> items;
    for (auto _ : state) {
        vd::CollectDrawItems(g.world, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectDrawItems)->Unit(benchmark::kMicrosecond);

void BM_CullAndBatch(benchmark::State& state) {
    Gallery g;
    std::vector<vd::DrawItem> items;
    vd::CollectDrawItems(g.world, items);
    vd::Frustum frustum = vd::Frustum::FromMatrix(g.camera->ViewProjection(16.0f / 9.0f));
    vd::Vec3 eye = g.camera->transform().position();
    vd::DrawPlan plan;
    for (auto _ : state) {
        vd::PlanDraws(items, frustum, eye, ~0u, false, plan);
        benchmark::DoNotOptimize(plan.instances.data());
    }
    state.counters["batches"] = static_cast<double>(plan.opaque.size() + plan.transparent.size());
    state.counters["drawn"] = static_cast<double>(plan.instances.size());
    state.counters["culled"] = static_cast<double>(plan.culled);
}
BENCHMARK(BM_CullAndBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
