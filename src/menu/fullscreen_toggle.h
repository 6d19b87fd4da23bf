#pragma once
// The Settings panel's fullscreen switch. The stored choice is what the window opens with next
// time; F11 changes the same choice.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;

class FullscreenToggle : public Component {
public:
    Handle<GameObject> tick;  // shown while fullscreen is on

    void Update() override;
    void Fullscreen();
};

}  // namespace vd
