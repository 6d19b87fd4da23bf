#pragma once
// The menu's two bits of movement behind and on the panels.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vd {

// Fades the main camera's background through its colours, one fade every `speed` seconds of
// the game clock.
class CamBackgraund : public Component {
public:
    std::vector<Vec4> m_Colors;
    float speed = 1;
    int index = 0;
    int nextIndex = 0;
    float startTime = 0;
    float progress = 0;

    void Start() override;
    void Update() override;
};

// Pulses the object's scale between minValue and maxValue and back, on the game clock.
class PingPong : public Component {
public:
    float minValue = 1;
    float maxValue = 1.2f;
    float timer = 4;

    void Update() override;
    static float effect(float t, float max, float min);
};

}  // namespace vd
