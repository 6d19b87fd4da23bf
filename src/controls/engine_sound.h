#pragma once
// The player car's engine as the player hears and sees it: the gear and engine speed of the
// car's own drivetrain (automatic, or shifted by the manual lever), the engine loop's pitch and
// volume from them, the rev counter and speedometer needles, the louder bought exhausts, and
// the drift score on the drift map. The tuning is the car's, set on the component.
#include <string>

#include "controls/engine_sound_settings.h"

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class AudioSource;
class GameObject;
class Text;
class VehicleController;

class EngineSound : public Component {
public:
    static constexpr float kRadiansToDegrees = 57.29578f;
    static constexpr float kDriftSkidRatio = 0.7f;  // skid ratio from which a slide scores
    static constexpr int kDriftShownFrom = 101;     // frames of sliding before the score shows
    static constexpr int kDriftFontSize = 18, kDriftFontSizeMax = 38;

    // Added to the car's maximum engine volume for the stored "egzozSound".
    static float ExhaustVolumeBoost(int egzozSound);

    EngineSoundSettings settings;           // the car's tuning
    bool isManuel = false;
    Handle<GameObject> ibre_gaz, ibre_hiz;  // rev counter and speedometer needles
    float ibreX = 0;                        // degrees, the needles' fixed tilt
    Handle<Text> DriftText;
    int tempDrift = 0;
    Handle<VehicleController> car;          // this object's car unless set
    Handle<AudioSource> engineSource;       // made on this object with the engine loop unless set

    // Engine model state.
    float wheelsSpeed = 0;                  // rpm at the driven wheels
    float engineSpeed = 0, engineThrottleBoost = 0;  // rpm
    float currentDampingRate = 0;           // 0 until the first gear change
    int gear = 0, lastGear = 0;             // the drivetrain's gear, this frame and the last
    float skidRatio = 0;
    float lastThrottleInput = 0;
    float exhaustVolumeBoost = 0;
    // True in the frame the gear changed: the driver figure's shift animation.
    bool shifted = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void EngineModel(VehicleController& c, float dt);
    void SkidAndDrift(VehicleController& c, float dt);
    void HideDrift();
    std::string sceneName_;
};

}  // namespace vd
