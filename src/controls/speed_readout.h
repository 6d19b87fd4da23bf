#pragma once
// The digital speed and gear on the driving panel, readable in every camera view: km/h in
// large digits, and the gear: R, N or 1 to 5 with the manual gearbox; R, or D with the gear the
// automatic has chosen, with the automatic.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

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

    // What the readout shows for a manual gear (-1..5), or for the automatic in reverse or in
    // its forward gear.
    static std::string ManualGear(int gear);
    static std::string AutomaticGear(bool reverse, int gear);
    static std::string Speed(float metresPerSecond);

    void Start() override;
    void Update() override;
};

}  // namespace vd
