#include "controls/gear_box.h"

#include <algorithm>

#include "controls/engine_sound.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

void GearBox::OnEnable() {
    if (!car) {
        if (auto* c = GetComponent<VehicleController>()) car = c->HandleAs<VehicleController>();
    }
    if (!engineSound) {
        if (auto* e = GetComponent<EngineSound>()) engineSound = e->HandleAs<EngineSound>();
    }
}

void GearBox::Start() {
    manuelGear = 0;
    // Knob and layout first, so the knob starts on the neutral slot of the layout in use.
    if (GameObject* knob = GameObject::FindWithTag("gearTopuz")) {
        if (auto* rect = knob->GetComponent<RectTransform>()) gearImage = rect->HandleAs<RectTransform>();
    }
    setTransforms();
    SimulateShift();
    // The car stands at the start: it is in neutral from the first step, with no shift to run.
    if (VehicleController* c = car.get()) c->drive.gearbox.gear = manuelGear;
}

void GearBox::setTransforms() {
    if (Prefs::GetInt(Keys::control.name, Keys::control.def) == 1) gearTransforms = gearTransformsLeft;
}

void GearBox::ShiftUp() {
    manuelGear = std::min(manuelGear + 1, 5);
    SimulateShift();
}

void GearBox::ShiftDown() {
    manuelGear = std::max(manuelGear - 1, -1);
    SimulateShift();
    StartRoutine(SlowDownCar());
}

void GearBox::Denemeler() { StartRoutine(SlowDownCar()); }

void GearBox::SimulateShift() {
    lastGearValue = static_cast<float>(manuelGear);
    if (manuelGear < -1 || manuelGear > 5) return;
    auto slot = static_cast<std::size_t>(manuelGear + 1);
    // The lever selects the gear of the car's own drivetrain: the engine, the sound and the
    // panel all follow it, and the gear's own ratio and the engine's redline set its top speed.
    if (VehicleController* c = car.get()) {
        c->drive.gearbox.manual = true;
        c->drive.gearbox.selected = manuelGear;
    }
    if (EngineSound* sound = engineSound.get()) sound->settings.wheelsToEngineRatio = differentialRatio * gearRatios[slot];
    RectTransform* knob = gearImage.get();
    RectTransform* place = gearTransforms[slot].get();
    if (knob && place) knob->SetAnchoredPosition(place->anchoredPosition());
    if (GameObject* light = rearLight.get()) light->SetActive(manuelGear == -1);
}

Routine GearBox::SlowDownCar() {
    if (VehicleController* c = car.get()) {
        while (c->rollingResistance < kDownshiftResistance) c->rollingResistance += 0.005f;
    }
    int hold = ++brakeHolds_;
    co_await WaitForSeconds{1.0f};
    // A later downshift brakes for its own full second.
    if (hold != brakeHolds_) co_return;
    if (VehicleController* c = car.get()) c->rollingResistance = kRollingResistance;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"GearBox.manuelGear", ValueProbe(&GearBox::manuelGear)},
    {"GearBox.lastGearValue", FieldProbe(&GearBox::lastGearValue)},
};
}  // namespace

}  // namespace vd
