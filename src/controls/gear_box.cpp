#include "controls/gear_box.h"

#include <algorithm>
#include <optional>
#include <string>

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

// The knob sits in its place rather than at a copy of the place's position: the lever's places
// are laid out by its containers, which have not run yet when the level starts and run again
// whenever the screen changes shape, so a copied position would be stale or zero.
void GearBox::SeatKnob(RectTransform& knob, RectTransform& place) {
    if (knob.transform().parent() != &place.transform()) knob.transform().SetParent(&place.transform(), false);
    knob.Place({0.5f, 0.5f}, {0, 0}, knob.sizeDelta);
}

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
    if (knob && place) SeatKnob(*knob, *place);
    if (GameObject* light = rearLight.get()) light->SetActive(manuelGear == -1);
}

Routine GearBox::SlowDownCar() {
    if (VehicleController* c = car.get()) {
        while (c->rollingResistance < kDownshiftResistance) c->rollingResistance += 0.005f;
    }
    // With downshifts at 0 s and 0.6 s, the first wakes at 1.0 s holding 1 while the count is 2,
    // and leaves; the second restores the resistance at 1.6 s.
    int hold = ++brakeHolds_;
    co_await WaitForSeconds{1.0f};
    // A later downshift brakes for its own full second.
    if (hold != brakeHolds_) co_return;
    if (VehicleController* c = car.get()) c->rollingResistance = kRollingResistance;
}

namespace {
// The gear whose place on screen holds the knob's centre, as of the latest layout: what the
// player sees the lever in. -9 when the knob stands in no place.
std::optional<std::string> KnobGear() {
    GearBox* box = FindObjectOfType<GearBox>();
    RectTransform* knob = box ? box->gearImage.get() : nullptr;
    if (!knob || !knob->laidOut()) return std::nullopt;
    const Vec2 centre = knob->ScreenCenter();
    for (std::size_t i = 0; i < box->gearTransforms.size(); ++i) {
        RectTransform* place = box->gearTransforms[i].get();
        if (place && place->ContainsScreenPoint(centre)) return ProbeText(static_cast<int>(i) - 1);
    }
    return ProbeText(-9);
}

// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"GearBox.knobGear", KnobGear},
    {"GearBox.manuelGear", ValueProbe(&GearBox::manuelGear)},
    {"GearBox.lastGearValue", FieldProbe(&GearBox::lastGearValue)},
};
}  // namespace

}  // namespace vd
