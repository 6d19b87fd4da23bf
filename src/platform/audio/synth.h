#pragma once
// The built-in sounds, made from oscillators and noise. Each call makes a fresh clip; the
// cached copies live behind AudioClip::Builtin.
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace vd::synth {

constexpr int kSampleRate = 44100;

// Null for a name that is not built in.
std::unique_ptr<AudioClip> Make(std::string_view name);

// A seamless loop of a running engine at high revs; the engine model sweeps it down to idle
// with the source pitch. The sport variant is a louder, raspier exhaust.
std::unique_ptr<AudioClip> EngineLoop(bool sport);
std::unique_ptr<AudioClip> Horn();
std::unique_ptr<AudioClip> IndicatorTick();
std::unique_ptr<AudioClip> UiClick();
std::unique_ptr<AudioClip> MenuMusic();
std::unique_ptr<AudioClip> TyreSkidLoop();
std::unique_ptr<AudioClip> CrashThump();

}  // namespace vd::synth
