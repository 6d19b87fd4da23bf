/*
 * Once a frame hands the current listener's pose to the audio device, advances it, then refreshes
 * the enabled sources. With no listener the pose is left as it was.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace vd {

void AudioSystem::EndFrame() {
    if (AudioListener* listener = AudioListener::current()) {
        Audio::SetListenerPose(listener->transform().position(), listener->transform().rotation());
    }
    // Unscaled time, so the game's time scale does not affect this clock.
    Audio::Update(Time::unscaledDeltaTime());
    for (AudioSource* source : AudioSource::enabledSources()) source->Refresh();
}

}  // namespace vd
