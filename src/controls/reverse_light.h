#pragma once
// On the player's car, with the automatic gearbox: the reversing light is lit while R is
// selected or the drive is pushing the car backwards (the brake held at a standstill). (With the manual gearbox the gearbox itself
// lights it in reverse gear.)
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class VehicleController;
class button_ic;

// With the automatic gearbox: R is selected, or the drive is pushing the car backwards.
bool AutomaticInReverse(const button_ic* buttons, const VehicleController& car);

class ReverseLight : public Component {
public:
    Handle<GameObject> rearLight;
    Handle<button_ic> buttons;
    bool isManuel = false;  // read from the stored choice at start

    void Start() override;
    void Update() override;
};

}  // namespace vd
