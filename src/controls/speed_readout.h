#pragma once
// The digital speed and gear on the driving panel, readable in every camera view: km/h in
// large digits, and the gear: R, N or 1 to 5 with the manual gearbox; R, or D with the gear the
// automatic has chosen, with the automatic.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class Text;
class VehicleController;
class button_ic;

class SpeedReadout : public Component {
public:
    Handle<Text> speedText, gearText;
    Handle<VehicleController> car;
    Handle<button_ic> buttons;  // the D/R selector's state
    bool isManuel = false;      // read from the stored choice at start
    // The speed a coming jump wants (m/s; 0 for none), set by the level: the digits turn green
    // once the car is within `wantedBand` of it, amber below it and red above.
    float wantedSpeed = 0;
    float wantedBand = 1.0f;

    static constexpr Vec4 kTooSlow{1.0f, 0.72f, 0.2f, 1}, kOnSpeed{0.35f, 0.95f, 0.4f, 1}, kTooFast{1.0f, 0.35f, 0.3f, 1};
    // The digits' colour at `speed` for a wanted speed (none: `plain`).
    static Vec4 SpeedColour(float speed, float wanted, float band, Vec4 plain);

    // What the readout shows for a manual gear (-1..5), or for the automatic in reverse or in
    // its forward gear.
    static std::string ManualGear(int gear);
    static std::string AutomaticGear(bool reverse, int gear);
    static std::string Speed(float metresPerSecond);

    void Start() override;
    void Update() override;

private:
    Vec4 plain_{1, 1, 1, 1};
};

}  // namespace vd
