#pragma once
#include "../core/core_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"

// A world with the audio system on the null device, which is what every machine without
// sound hardware (and every headless run) gets.
class AudioTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        vd::Audio::Init(true);
        engine.AddSystem(&audioSystem);
        vd::Log::ClearCaptured();
    }
    void TearDown() override {
        engine.RemoveSystem(&audioSystem);
        vd::Audio::Shutdown();
        CoreTest::TearDown();
    }
    vd::AudioSource* MakeSource(const char* name = "Speaker") {
        vd::GameObject* o = world.CreateObject(name);
        auto* s = o->AddComponent<vd::AudioSource>();
        world.FlushCreated();
        return s;
    }
    // A clip of exactly `seconds` of a quiet tone.
    static std::shared_ptr<const vd::AudioClip> Tone(double seconds) {
        auto clip = std::make_shared<vd::AudioClip>();
        clip->name = "tone";
        clip->channels = 1;
        clip->sampleRate = 8000;
        clip->samples.assign(static_cast<std::size_t>(seconds * 8000), 1000);
        return clip;
    }
    // Frames of 10 ms until `seconds` of unscaled time have gone by.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 100 + 0.5), 0.01); }

    vd::AudioSystem audioSystem;
};
