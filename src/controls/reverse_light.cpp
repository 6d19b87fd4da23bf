#include "controls/reverse_light.h"

#include "controls/button_ic.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

void ReverseLight::Start() { isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0; }

void ReverseLight::Update() {
    GameObject* light = rearLight.get();
    auto* car = gameObject().GetComponent<VehicleController>();
    if (isManuel || !light || !car) return;
    button_ic* b = buttons.get();
    bool reverse = (b && b->vitesDurumu) || (car->currentGear() < 0 && car->throttleInput < 0);
    if (light->activeSelf() != reverse) light->SetActive(reverse);
}

}  // namespace vd
