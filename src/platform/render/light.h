#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/enabled_list.h"

namespace vd {

enum class LightType {
    Directional,  // the sun: shines along its object's +Z
    Point,        // street lamps, headlights: fades to nothing at range
};

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;          // point lights
    bool shadows = false;         // the first directional light with shadows casts them
    float shadowStrength = 0.75f; // 1: shadowed parts get no sunlight at all

    ~Light() override {
        if (isActiveAndEnabled()) enabledLights.Remove(this);
    }
    void OnEnable() override { enabledLights.Add(this); }
    void OnDisable() override { enabledLights.Remove(this); }
    static inline EnabledList<Light> enabledLights;
};

}  // namespace vd
