/*
 * Turns the car's speed and gear into text once a frame. Start reads the gearbox choice and keeps
 * the digits' original colour, which Update needs whenever no speed is wanted. The static helpers
 * hold the formatting rules and touch no component state.
 */
#include "controls/speed_readout.h"

#include <cmath>

#include "controls/gear_box.h"
#include "controls/reverse_light.h"
#include "platform/core/probes.h"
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
    std::string shown = reverse ? "R" : "D";
    // Adding to '0' gives one character, hence the 1 to 9 limit; other gears show a bare "D".
    if (!reverse && gear >= 1 && gear <= 9) shown += static_cast<char>('0' + gear);
    return shown;
}

std::string SpeedReadout::Speed(float metresPerSecond) {
    // NaN and infinity read as 0, and the cap at 999 comes before the integer conversion. -10 m/s
    // shows 36.
    float kmh = std::isfinite(metresPerSecond) ? std::fabs(metresPerSecond) * 3.6f : 0.0f;
    return std::to_string(static_cast<int>(std::lround(std::fmin(kmh, 999.0f))));
}

Vec4 SpeedReadout::SpeedColour(float speed, float wanted, float band, Vec4 plain) {
    // Written as a negation so that a NaN wanted speed also counts as none. With 20 wanted and a
    // band of 1, 19 and 21 still count as on speed.
    if (!(wanted > 0)) return plain;
    const float v = std::fabs(speed);
    return v < wanted - band ? kTooSlow : v > wanted + band ? kTooFast : kOnSpeed;
}

void SpeedReadout::Start() {
    isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0;
    if (Text* t = speedText.get()) plain_ = t->color;
}

void SpeedReadout::Update() {
    VehicleController* c = car.get();
    if (!c) return;
    if (Text* t = speedText.get()) {
        t->SetText(Speed(c->speed()));
        t->color = SpeedColour(c->speed(), wantedSpeed, wantedBand, plain_);
    }
    if (Text* t = gearText.get()) {
        t->SetText(isManuel ? ManualGear(c->currentGear())
                            : AutomaticGear(AutomaticInReverse(buttons.get(), *c), c->currentGear()));
    }
}

namespace {
// What scripts read of the readout by name: the speed it is judging the car's against.
const ProbeList kProbes{
    {"SpeedReadout.wantedSpeed", FieldProbe(&SpeedReadout::wantedSpeed)},
};
}  // namespace

}  // namespace vd
