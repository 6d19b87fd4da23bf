#pragma once
// A sound on a scene object: one main sound (Play, with loop) plus overlapping one-shots.
// Heard head-on unless spatial, when it sits at its object's position (OpenAL places mono
// clips only; a stereo clip on a spatial source is heard head-on).
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace vd {

class AudioSource : public Component {
public:
    // One-shots beyond this on one source cut the oldest: a held horn button cannot pile up
    // dozens of voices.
    static constexpr int kMaxOneShots = 8;
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    std::shared_ptr<const AudioClip> clip;  // read by Play
    bool playOnAwake = false;               // Play when the source becomes enabled
    bool spatial = false;
    float minDistance = 5;                  // spatial: full volume within this many metres
    bool ignoreListenerPause = false;       // for the sounds of the pause menu itself

    ~AudioSource() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1, NaN ignored
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);    // clamped to kMinPitch..kMaxPitch, NaN ignored
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Starts clip from the beginning (restarting it if it was playing or paused). A disabled
    // source or an empty clip plays nothing.
    void Play();
    // Plays a clip once over whatever is sounding, at volume x volumeScale (0..1).
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Pause, UnPause and Stop act on the main sound and the one-shots alike.
    void Pause();
    void UnPause();
    void Stop();
    // Something is sounding (or held only by the listener's pause); false while paused here.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    int oneShotCount() const;
    double time() const { return Audio::VoiceTime(main_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Once a frame, from AudioSystem: follows the object's position, forgets ended voices.
    void Refresh();
    static const std::vector<AudioSource*>& enabledSources() { return enabled_; }

private:
    VoiceSettings Settings(float gain) const;
    void PushSettings();
    void Unregister();

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool paused_ = false;
    VoiceId main_ = kNoVoice;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
    inline static std::vector<AudioSource*> enabled_;
};

// Marks where the player hears from (the camera); the first enabled one wins.
class AudioListener : public Component {
public:
    ~AudioListener() override { Unregister(); }
    void OnEnable() override { enabled_.push_back(this); }
    void OnDisable() override { Unregister(); }
    static AudioListener* current() { return enabled_.empty() ? nullptr : enabled_.front(); }

private:
    void Unregister();
    inline static std::vector<AudioListener*> enabled_;
};

}  // namespace vd
