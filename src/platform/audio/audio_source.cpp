/*
 * Turns a source's fields into voices on the audio device: one main voice and a list of one-shots.
 * Settings builds a full parameter set from the current fields, and the setters, the play calls
 * and Refresh send it on, so a change to a public field such as minDistance is heard only at the
 * next push. OnEnable puts the source on the shared enabled_ list, which gives it its per-frame
 * Refresh; disabling and destruction stop its voices and take it off again.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace vd {

AudioSource::~AudioSource() {
    Stop();
    // The shared list holds raw pointers and is walked every frame, so an entry must not outlive
    // its source.
    Unregister();
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let a NaN through, as its comparisons are all false, and it would then stay
    // in volume_.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    PushSettings();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Audio::SetVoice(main_, Settings(volume_));
}

VoiceSettings AudioSource::Settings(float gain) const {
    VoiceSettings s;
    s.gain = gain;
    s.pitch = pitch_;
    s.loop = loop_;
    s.spatial = spatial;
    if (spatial) s.position = transform().position();
    s.minDistance = minDistance;
    s.ignoreListenerPause = ignoreListenerPause;
    return s;
}

void AudioSource::PushSettings() {
    if (main_ != kNoVoice) Audio::SetVoice(main_, Settings(volume_));
    for (const OneShot& o : oneShots_) {
        // The stored scale is applied afresh to the current volume: volume_ 0.5 with a scale of
        // 0.4 gives a gain of 0.2. Both factors lie in 0..1, so the product does too.
        VoiceSettings s = Settings(volume_ * o.volumeScale);
        s.loop = false;
        Audio::SetVoice(o.voice, s);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: " + name() + ": cannot play a disabled audio source");
        return;
    }
    Audio::StopVoice(main_);
    main_ = kNoVoice;
    paused_ = false;
    // Clearing paused_ applies to the whole source, so one-shots held by Pause must resume here;
    // otherwise they would stay silent while isPaused() says false.
    for (const OneShot& o : oneShots_) Audio::PauseVoice(o.voice, false);
    if (clip && !clip->empty()) main_ = Audio::StartVoice(clip, Settings(volume_));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: " + name() + ": cannot play a disabled audio source");
        return;
    }
    // Refresh drops ended voices only once a frame, so they are cleared here first; otherwise
    // finished sounds would count towards the limit and cut a live one.
    std::erase_if(oneShots_, [](const OneShot& o) { return !Audio::VoiceAlive(o.voice); });
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) {
        // New one-shots are appended, so the front is the oldest.
        Audio::StopVoice(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    // A NaN scale plays at full scale instead of being refused as in SetVolume.
    const float scale = std::isnan(volumeScale) ? 1.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    VoiceSettings s = Settings(volume_ * scale);
    s.loop = false;
    VoiceId id = Audio::StartVoice(std::move(oneShot), s);
    // No voice was started, so nothing is recorded.
    if (id == kNoVoice) return;
    // A one-shot on a paused source waits with it.
    if (paused_) Audio::PauseVoice(id, true);
    oneShots_.push_back({id, scale});
}

void AudioSource::Pause() {
    paused_ = true;
    Audio::PauseVoice(main_, true);
    for (const OneShot& o : oneShots_) Audio::PauseVoice(o.voice, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    Audio::PauseVoice(main_, false);
    for (const OneShot& o : oneShots_) Audio::PauseVoice(o.voice, false);
}

void AudioSource::Stop() {
    Audio::StopVoice(main_);
    main_ = kNoVoice;
    for (const OneShot& o : oneShots_) Audio::StopVoice(o.voice);
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // Asks the device rather than testing main_, which keeps the id of an ended sound until the
    // next Refresh.
    if (Audio::VoiceAlive(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return Audio::VoiceAlive(o.voice); });
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return Audio::VoiceAlive(o.voice); }));
}

void AudioSource::OnEnable() {
    enabled_.push_back(this);
    // Play refuses a source that is not isActiveAndEnabled(), so that state must already be set
    // when this hook is called.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

void AudioSource::OnDestroy() {
    Stop();
    Unregister();
}

void AudioSource::Unregister() { std::erase(enabled_, this); }

void AudioSource::Refresh() {
    if (!Audio::VoiceAlive(main_)) main_ = kNoVoice;
    std::erase_if(oneShots_, [](const OneShot& o) { return !Audio::VoiceAlive(o.voice); });
    // Only a spatial source has a position to follow; the others are sent new settings when a
    // setter or play call asks for it.
    if (spatial) PushSettings();
}

// Erasing keeps the order of the rest, so when the current listener goes, the one enabled next
// after it takes over.
void AudioListener::Unregister() { std::erase(enabled_, this); }

}  // namespace vd
