#include "controls/speed_readout.h"

#include <cmath>

#include "controls/button_ic.h"
#include "controls/gear_box.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

std::string SpeedReadout::ManualGear(int gear) {
    if (gear < 0) return "R";
    if (gear == 0 || gear > 9) return "N";
    return std::to_string(gear);
}

std::string SpeedReadout::AutomaticGear(bool reverse, int gear) {
    if (reverse) return "R";
    return gear >= 1 && gear <= 9 ? "D" + std::to_string(gear) : "D";
}

std::string SpeedReadout::Speed(float metresPerSecond) {
    float kmh = std::isfinite(metresPerSecond) ? std::fabs(metresPerSecond) * 3.6f : 0.0f;
    return std::to_string(static_cast<int>(std::lround(std::fmin(kmh, 999.0f))));
}

void SpeedReadout::Start() { isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0; }

void SpeedReadout::Update() {
    VehicleController* c = car.get();
    if (!c) return;
    if (Text* t = speedText.get()) t->SetText(Speed(c->speed()));
    if (Text* t = gearText.get()) {
        button_ic* b = buttons.get();
        bool reverse = (b && b->vitesDurumu) || (c->currentGear() < 0 && c->throttleInput < 0);
        t->SetText(isManuel ? ManualGear(GearBox::manuelGear) : AutomaticGear(reverse, c->currentGear()));
    }
}

}  // namespace vd
