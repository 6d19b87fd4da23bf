#pragma once
// The audio service: the listener (global volume, pause, pose) and the voices that sources
// play on. It opens the default OpenAL device; with none, or when asked for one (headless),
// it runs a null device that keeps time for every voice itself, so the game behaves the same
// with or without sound hardware. Until Init is called the null device is in use.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace vd {

class AudioClip;

// One playing sound. Ids are never reused, so an old id reads as finished.
using VoiceId = std::uint64_t;
constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;             // positioned in the world; otherwise heard head-on
    Vec3 position{0.0f};              // world position, used when spatial
    float minDistance = 5;            // metres within which a spatial sound is at full volume
    bool ignoreListenerPause = false;  // keeps playing through SetPaused (not through focus loss)
};

class Audio {
public:
    static constexpr int kMaxVoices = 64;

    // Returns true when a real output device was opened. Calling it again reopens the
    // device and ends every sound that was playing.
    static bool Init(bool nullDevice);
    // Stops every voice and closes the device; the null device is in use again.
    static void Shutdown();
    static bool hasDevice();
    static const std::string& deviceName();

    // The volume of the whole game's output, 0..1 (out-of-range values are clamped, NaN ignored).
    static void SetListenerVolume(float volume);
    static float listenerVolume();
    // Two separate reasons to hold all sound: the game's own pause and the window losing
    // focus. Sound runs only while neither holds, so regaining focus does not undo a pause.
    static void SetPaused(bool paused);
    static bool paused();
    static void SetFocusPaused(bool paused);
    static bool focusPaused();
    static void SetListenerPose(const Vec3& position, const Quat& rotation);

    // Once a frame: advances the null device's clocks by unscaled time and ends the voices
    // that have finished.
    static void Update(double unscaledDt);

    // For AudioSource. A voice starts at once unless a pause holds it. When all voices are in
    // use the oldest non-looping one is cut; with none to cut the start fails (kNoVoice).
    static VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    static void SetVoice(VoiceId id, const VoiceSettings& settings);
    static void PauseVoice(VoiceId id, bool paused);
    static void StopVoice(VoiceId id);
    // Started and not yet stopped or finished; a paused voice is still alive.
    static bool VoiceAlive(VoiceId id);
    // Seconds into the clip (looped voices wrap).
    static double VoiceTime(VoiceId id);
    static int voiceCount();
};

}  // namespace vd
