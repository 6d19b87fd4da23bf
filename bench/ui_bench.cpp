#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_system.h"
#include "scenes/gallery_ui.h"

using namespace vd;

namespace {

// The gallery canvas, built and started once.
struct Gallery {
    World world;
    Engine engine{world};
    UiSystem ui;
    Gallery() {
        world.MakeCurrent();
        Input::SetScreenSize(1920, 1080);
        engine.AddSystem(&ui);
        BuildGalleryUi(world);
        engine.RunFrame(1.0 / 60.0);
    }
};

// Layout of every element and the whole draw list, as each rendered frame does it.
void BM_GalleryLayoutAndDrawList(benchmark::State& state) {
    Gallery g;
    for (auto _ : state) {
        g.ui.BuildFrame();
        benchmark::DoNotOptimize(g.ui.drawList().vertices.data());
    }
    state.counters["elements"] = static_cast<double>(g.ui.elements().size());
    state.counters["vertices"] = static_cast<double>(g.ui.drawList().vertices.size());
    state.counters["batches"] = static_cast<double>(g.ui.drawList().batches.size());
}
BENCHMARK(BM_GalleryLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// A whole frame of the gallery with a finger held down: events, Update, layout twice, OnGUI.
void BM_GalleryFrameWithAFinger(benchmark::State& state) {
    Gallery g;
    Input::TouchDown(1, {200, 200});
    for (auto _ : state) g.engine.RunFrame(1.0 / 60.0);
    Input::Reset();
}
BENCHMARK(BM_GalleryFrameWithAFinger)->Unit(benchmark::kMicrosecond);

// A timer label whose text changes every frame: laying text out again.
void BM_TextRelayout(benchmark::State& state) {
    Gallery g;
    GameObject* o = g.world.FindPath("GalleryUi/Paragraph");
    auto* text = o->GetComponent<Text>();
    auto* rt = o->GetComponent<RectTransform>();
    g.ui.Layout();
    int n = 0;
    for (auto _ : state) {
        text->SetText("Süre: " + std::to_string(n++ % 100) + " saniye kaldı, park yerine dikkatle girin.");
        benchmark::DoNotOptimize(text->Layout(*rt).glyphs.data());
    }
}
BENCHMARK(BM_TextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
