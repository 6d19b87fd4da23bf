#pragma once
// The game's sound bank: every sound it plays, made from oscillators and noise, so it needs no
// sound files. RegisterSoundBank hands them to the platform by name ("engine", "engine_sport",
// "horn", "indicator", "click", "music", "skid", "crash", "sensor", "sensor_tone"), where AudioClip::Builtin makes each
// once, on first use. Each call here makes a fresh clip.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vd::synth {

constexpr int kSampleRate = 44100;

// Null for a name that is not in the bank.
std::unique_ptr<AudioClip> Make(std::string_view name);
const std::vector<std::string>& Names();

// A seamless loop of a running engine at high revs; the engine model sweeps it down to idle
// with the source pitch. The sport variant is a louder, raspier exhaust.
std::unique_ptr<AudioClip> EngineLoop(bool sport);
std::unique_ptr<AudioClip> Horn();
std::unique_ptr<AudioClip> IndicatorTick();
std::unique_ptr<AudioClip> UiClick();
// The parking sensors' pip, and their steady tone as a loop.
std::unique_ptr<AudioClip> SensorBeep(bool steady);
std::unique_ptr<AudioClip> MenuMusic();
std::unique_ptr<AudioClip> TyreSkidLoop();
std::unique_ptr<AudioClip> CrashThump();

}  // namespace vd::synth

namespace vd {
// Registers every sound of the bank with AudioClip (again is harmless). The program does it
// before the audio starts.
void RegisterSoundBank();
}  // namespace vd
