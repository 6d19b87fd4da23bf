#pragma once
// Fades the background music in at the start of a scene, up to the music slider's value.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class Slider;

class Manager_Audio : public Component {
public:
    static constexpr float kFadeRate = 0.02f;  // volume per second of game time

    Handle<GameObject> Audios;           // carries the music source
    Handle<Slider> audioMusicSlider;
    float BackGroundAudios = 0;          // the music volume reached so far
    float vol = 0;                       // the slider's value this frame

    void Update() override;
};

}  // namespace vd
