#include <benchmark/benchmark.h>

#include "content/sound_bank.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/world.h"

namespace {

// What the game pays at start to have every sound without a file.
void BM_SynthesizeAllBuiltins(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : vd::synth::Names()) {
            benchmark::DoNotOptimize(vd::synth::Make(name));
        }
    }
}
BENCHMARK(BM_SynthesizeAllBuiltins)->Unit(benchmark::kMillisecond);

void BM_SynthesizeOne(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::synth::Make(name));
}
BENCHMARK_CAPTURE(BM_SynthesizeOne, engine, "engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeOne, music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeOne, horn, "horn")->Unit(benchmark::kMillisecond);

// The per-frame cost of the audio system with a busy scene on the null device: looping
// sources that move (spatial) and a stream of one-shots.
void BM_AudioSystemFrame(benchmark::State& state) {
    vd::RegisterSoundBank();
    vd::Audio::Init(true);
    vd::World world;
    world.MakeCurrent();
    auto clip = vd::AudioClip::Builtin("engine");
    auto tick = vd::AudioClip::Builtin("click");
    std::vector<vd::AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = world.CreateObject("Car")->AddComponent<vd::AudioSource>();
        s->clip = clip;
        s->spatial = true;
        s->SetLoop(true);
        sources.push_back(s);
    }
    world.FlushCreated();
    for (auto* s : sources) s->Play();
    vd::AudioSystem system;
    int frame = 0;
    for (auto _ : state) {
        sources[frame % sources.size()]->PlayOneShot(tick);
        sources[frame % sources.size()]->transform().SetPosition(vd::Vec3(static_cast<float>(frame), 0, 0));
        system.EndFrame();
        ++frame;
    }
    world.ClearScene();
    vd::Audio::Shutdown();
}
BENCHMARK(BM_AudioSystemFrame)->Arg(8)->Arg(32);

}  // namespace
