/*
 * Switches rearLight with reverse in an automatic car and leaves it alone under the manual
 * setting.
 */
#include "controls/reverse_light.h"

#include "controls/button_ic.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

bool AutomaticInReverse(const button_ic* buttons, const VehicleController& car) {
    // With null buttons, gear and throttle decide alone, and both must be negative.
    return (buttons && buttons->vitesDurumu) || (car.currentGear() < 0 && car.throttleInput < 0);
}

// Read once here, so a later change of the setting goes unseen until the next Start.
void ReverseLight::Start() { isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0; }

void ReverseLight::Update() {
    GameObject* light = rearLight.get();
    auto* car = gameObject().GetComponent<VehicleController>();
    if (isManuel || !light || !car) return;
    const bool reverse = AutomaticInReverse(buttons.get(), *car);
    if (light->activeSelf() != reverse) light->SetActive(reverse);
}

}  // namespace vd
