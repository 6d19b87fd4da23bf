/*
 * Each frame the method sets the music source's volume and then raises the level for the next
 * frame, until that level passes the slider's value.
 */
#include "controls/manager_audio.h"

#include "platform/core/probes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/controls.h"

namespace vd {

void Manager_Audio::Update() {
    Slider* slider = audioMusicSlider.get();
    if (!slider) return;
    vol = slider->value();
    if (vol < BackGroundAudios) return;
    if (GameObject* o = Audios.get()) {
        if (auto* music = o->GetComponent<AudioSource>()) music->SetVolume(BackGroundAudios);
    }
    // Raised after use, so the volume just set never exceeds the slider; reaching 0.5 from 0 takes
    // 25 seconds.
    BackGroundAudios += kFadeRate * Time::deltaTime();
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Manager_Audio.BackGroundAudios", FieldProbe(&Manager_Audio::BackGroundAudios)},
    {"Manager_Audio.vol", FieldProbe(&Manager_Audio::vol)},
};
}  // namespace

}  // namespace vd
