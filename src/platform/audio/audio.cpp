/*
 * Keeps a fixed table of voice slots and plays them through OpenAL, or by a plain clock when a
 * voice has no source. Starting a voice claims a slot, cutting an old one if the table is full,
 * and returns an id that packs slot and generation; later calls look the voice up by that id.
 * Every pause reason is folded into one running flag per voice, and the frame update collects
 * voices that have ended. All of it shares one state object without a lock, so calls from
 * different threads must not overlap.
 */
#include "platform/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace vd {
namespace {

// A slot in the fixed table. The generation starts at 1 and goes up on each release, which is how
// ids held from an earlier use stop matching. Holding the clip keeps its cached buffer from being
// purged while the voice uses it.
struct Voice {
    std::uint32_t generation = 1;
    bool used = false;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    bool ownPaused = false;
    bool running = false;      // sounding right now (or, on the null device, keeping time)
    double playhead = 0;       // seconds into the clip, kept for voices without an OpenAL source
    std::uint64_t startOrder = 0;
    ALuint source = 0;         // 0 on the null device
};

// The pointer is weak so that the cache alone never keeps a clip's samples in memory; its expiry
// marks the buffer as deletable.
struct ClipBuffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

// Sources and buffers belong to the current context and go with it in CloseDevice, while volume
// and the pause flags outlast it and are reset only by Shutdown.
struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName = "null";
    float volume = 1;
    bool paused = false;
    bool focusPaused = false;
    std::vector<Voice> voices = std::vector<Voice>(Audio::kMaxVoices);
    std::vector<ALuint> freeSources;
    std::unordered_map<std::uint64_t, ClipBuffer> buffers;
    std::uint64_t startCounter = 0;
    bool warnedFull = false;
};

// Never destroyed: sources in a world that outlives main() may still stop their voices.
State& S() {
    static State* s = new State();
    return *s;
}

// Splits an id into slot (low 32 bits) and generation (high 32 bits). Returns null for a slot out
// of range, unused or since released, so callers can pass stale ids.
Voice* Find(VoiceId id) {
    const auto slot = static_cast<std::size_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (id == kNoVoice || slot >= S().voices.size()) return nullptr;
    Voice& v = S().voices[slot];
    return v.used && v.generation == generation ? &v : nullptr;
}

// The one place where pause reasons combine. A voice that ignores the listener pause still stops
// for its own pause and for focus loss.
bool ShouldRun(const Voice& v) {
    const State& s = S();
    return !v.ownPaused && !s.focusPaused && !(s.paused && !v.settings.ignoreListenerPause);
}

// The game's frame has +Z forward with +X on the right; OpenAL's has -Z forward, so Z flips
// on the way in or left and right would swap.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

void ApplySettings(const Voice& v) {
    if (!v.source) return;
    alSourcef(v.source, AL_GAIN, v.settings.gain);
    alSourcef(v.source, AL_PITCH, v.settings.pitch);
    alSourcei(v.source, AL_LOOPING, v.settings.loop ? AL_TRUE : AL_FALSE);
    // A non-spatial voice is placed relative to the listener at the origin, so moving the listener
    // does not change how it sounds.
    alSourcei(v.source, AL_SOURCE_RELATIVE, v.settings.spatial ? AL_FALSE : AL_TRUE);
    ALfloat p[3] = {0, 0, 0};
    if (v.settings.spatial) ToAl(v.settings.position, p);
    alSourcefv(v.source, AL_POSITION, p);
    // With OpenAL's default distance model and rolloff, a minDistance of 5 gives half gain at 10
    // metres: 5 / (5 + (10 - 5)). The floor keeps the reference distance above zero.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(v.settings.minDistance, 0.01f));
}

// Returns the cached buffer for a clip or uploads one, and 0 on failure. Expired entries are swept
// only on a cache miss, just before a new buffer is added.
ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    State& s = S();
    if (auto it = s.buffers.find(clip->id); it != s.buffers.end()) return it->second.buffer;
    // Buffers of clips nobody holds any more can go; no voice plays them (voices hold clips).
    for (auto it = s.buffers.begin(); it != s.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = s.buffers.erase(it);
        } else {
            ++it;
        }
    }
    // OpenAL keeps an error until it is read, so an old one is cleared here or it would be blamed
    // on the calls below.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    s.buffers[clip->id] = {clip, buffer};
    return buffer;
}

// Returns 0 without a context or when OpenAL will give no more sources; the voice then runs on its
// own clock.
ALuint TakeSource() {
    State& s = S();
    if (!s.context) return 0;
    if (!s.freeSources.empty()) {
        ALuint src = s.freeSources.back();
        s.freeSources.pop_back();
        return src;
    }
    alGetError();
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return 0;
    return src;
}

// The buffer is detached because OpenAL refuses to delete one that a source still uses. The source
// goes back to the pool before the slot is reset, since the reset forgets its name.
void Release(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        S().freeSources.push_back(v.source);
    }
    v = Voice{.generation = v.generation + 1};
}

// Acts only on a change of state, so repeated pause calls do not touch the source.
void SetRunning(Voice& v, bool run) {
    if (v.running == run) return;
    v.running = run;
    if (!v.source) return;
    if (run) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A voice that ran to its end before the pause ended is left for Update to collect;
        // playing it again would restart it.
        if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(v.source);
    } else {
        alSourcePause(v.source);
    }
}

void ApplyPauses() {
    for (Voice& v : S().voices) {
        if (v.used) SetRunning(v, ShouldRun(v));
    }
}

// Held voices and loops never count as finished, so a paused voice keeps its slot however long the
// pause lasts.
bool Finished(const Voice& v) {
    if (v.settings.loop || !v.running) return false;
    if (v.source) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }
    return v.playhead >= v.clip->duration();
}

// The order matters: voices let go of their buffers first, then sources, buffers, context and
// device are closed. With no device the lists are empty and no OpenAL call is made.
void CloseDevice() {
    State& s = S();
    for (Voice& v : s.voices) {
        if (v.used) Release(v);
    }
    if (!s.freeSources.empty()) alDeleteSources(static_cast<ALsizei>(s.freeSources.size()), s.freeSources.data());
    s.freeSources.clear();
    for (auto& [id, b] : s.buffers) alDeleteBuffers(1, &b.buffer);
    s.buffers.clear();
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.deviceName = "null";
}

}  // namespace

bool Audio::Init(bool nullDevice) {
    CloseDevice();
    State& s = S();
    // Comes before the null device check, so the built-in clips are prepared with or without sound
    // output.
    AudioClip::PreloadBuiltins();
    if (nullDevice) {
        Log::Info("audio: null device (no sound output)");
        return false;
    }
    s.device = alcOpenDevice(nullptr);
    if (s.device) s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        if (s.device) alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        Log::Info("audio: no audio device; running silently on the null device");
        return false;
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    s.deviceName = name ? name : "default";
    // A new context starts at full gain, so a volume set earlier has to be applied again.
    alListenerf(AL_GAIN, s.volume);
    Log::Info("audio: opened " + s.deviceName);
    return true;
}

void Audio::Shutdown() {
    CloseDevice();
    State& s = S();
    s.paused = false;
    s.focusPaused = false;
    s.volume = 1;
    s.warnedFull = false;
}

bool Audio::hasDevice() { return S().context != nullptr; }
const std::string& Audio::deviceName() { return S().deviceName; }

void Audio::SetListenerVolume(float volume) {
    if (std::isnan(volume)) return;
    S().volume = std::clamp(volume, 0.0f, 1.0f);
    if (S().context) alListenerf(AL_GAIN, S().volume);
}
float Audio::listenerVolume() { return S().volume; }

void Audio::SetPaused(bool paused) {
    S().paused = paused;
    ApplyPauses();
}
bool Audio::paused() { return S().paused; }

void Audio::SetFocusPaused(bool paused) {
    S().focusPaused = paused;
    ApplyPauses();
}
bool Audio::focusPaused() { return S().focusPaused; }

void Audio::SetListenerPose(const Vec3& position, const Quat& rotation) {
    if (!S().context) return;
    ALfloat p[3];
    ToAl(position, p);
    // OpenAL takes the forward vector followed by the up vector in one array of six.
    ALfloat orientation[6];
    ToAl(rotation * Vec3(0, 0, 1), orientation);
    ToAl(rotation * Vec3(0, 1, 0), orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Only voices without a source are advanced by hand. A negative or non-finite step counts as zero,
// yet finished voices are still collected.
void Audio::Update(double unscaledDt) {
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    for (Voice& v : S().voices) {
        if (!v.used) continue;
        if (v.running && !v.source) {
            v.playhead += unscaledDt * v.settings.pitch;
            const double length = v.clip->duration();
            // Keeps the overshoot: a 2 second loop at 5 seconds continues from 1. The length is
            // above zero because StartVoice refuses empty clips.
            if (v.settings.loop && v.playhead >= length) v.playhead = std::fmod(v.playhead, length);
        }
        if (Finished(v)) Release(v);
    }
}

VoiceId Audio::StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->empty()) return kNoVoice;
    State& s = S();
    auto slot = std::find_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return !v.used; });
    if (slot == s.voices.end()) {
        // Cutting the oldest short sound is the least audible choice; loops are what the
        // player hears continuously (engine, music), so they are never cut.
        Voice* oldest = nullptr;
        // Every slot is in use here, so paused voices are candidates too.
        for (Voice& v : s.voices) {
            if (!v.settings.loop && (!oldest || v.startOrder < oldest->startOrder)) oldest = &v;
        }
        if (!oldest) {
            if (!s.warnedFull) Log::Warning("audio: every voice is a playing loop; a sound was dropped");
            s.warnedFull = true;
            return kNoVoice;
        }
        Release(*oldest);
        slot = s.voices.begin() + (oldest - s.voices.data());
    }
    Voice& v = *slot;
    v.used = true;
    v.clip = std::move(clip);
    v.settings = settings;
    v.startOrder = ++s.startCounter;
    if (s.context) {
        // If either the buffer or the source cannot be had, the voice still starts, silently, and
        // ends on time by its playhead.
        ALuint buffer = BufferFor(v.clip);
        if (buffer) v.source = TakeSource();
        if (v.source) {
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
            ApplySettings(v);
        }
    }
    SetRunning(v, ShouldRun(v));
    // Slot 3 at generation 2 gives 2 * 2^32 + 3 = 8589934595. As generations start at 1, slot 0
    // does not yield kNoVoice.
    return (static_cast<VoiceId>(v.generation) << 32) | static_cast<VoiceId>(slot - s.voices.begin());
}

// Of the settings, only ignoreListenerPause can change whether the voice should run, so the
// running state is worked out again just for that.
void Audio::SetVoice(VoiceId id, const VoiceSettings& settings) {
    Voice* v = Find(id);
    if (!v) return;
    const bool pauseRuleChanged = v->settings.ignoreListenerPause != settings.ignoreListenerPause;
    v->settings = settings;
    ApplySettings(*v);
    if (pauseRuleChanged) SetRunning(*v, ShouldRun(*v));
}

void Audio::PauseVoice(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v) return;
    v->ownPaused = paused;
    SetRunning(*v, ShouldRun(*v));
}

void Audio::StopVoice(VoiceId id) {
    if (Voice* v = Find(id)) Release(*v);
}

bool Audio::VoiceAlive(VoiceId id) { return Find(id) != nullptr; }

double Audio::VoiceTime(VoiceId id) {
    const Voice* v = Find(id);
    if (!v) return 0;
    if (!v->source) return v->playhead;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

int Audio::voiceCount() {
    return static_cast<int>(std::count_if(S().voices.begin(), S().voices.end(), [](const Voice& v) { return v.used; }));
}

}  // namespace vd
