#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/enabled_list.h"

namespace vd {

enum class FogMode { Off, Linear, Exponential };

// How a scene's air and sky look. Plain values, so the renderer and the tests read them alike.
struct Environment {
    Vec3 ambientSky{0.50f, 0.56f, 0.66f};     // light from above (hemisphere ambient)
    Vec3 ambientGround{0.26f, 0.24f, 0.22f};  // light bounced up from the ground
    Vec3 skyZenith{0.28f, 0.50f, 0.85f};
    Vec3 skyHorizon{0.78f, 0.86f, 0.94f};
    Vec3 skyGround{0.42f, 0.44f, 0.45f};      // below the horizon, seen from a ramp's top
    FogMode fog = FogMode::Linear;
    Vec3 fogColor{0.78f, 0.86f, 0.94f};
    float fogStart = 60.0f;
    float fogEnd = 400.0f;
    float fogDensity = 0.008f;                // exponential fog
    float shadowDistance = 40.0f;             // sun shadows reach this far from the camera
};

// One per scene; without it the scene gets the default daylight.
class RenderSettings : public Component {
public:
    Environment environment;
    // The first enabled settings of the current world, or the defaults.
    static Environment Current();

    ~RenderSettings() override {
        if (isActiveAndEnabled()) enabledSettings.Remove(this);
    }
    void OnEnable() override { enabledSettings.Add(this); }
    void OnDisable() override { enabledSettings.Remove(this); }
    static inline EnabledList<RenderSettings> enabledSettings;
};

}  // namespace vd
