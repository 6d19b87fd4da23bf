#include "driver_model.h"

#include <cmath>

#include "controls/button_ic.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace vd {
namespace {
enum KeyIndex { kLeft, kRight, kUp, kDown, kGear };
constexpr Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::R};
}  // namespace

KeyDriver::KeyDriver(const DriverModel& model, std::function<void()> think) : model_(model), think_(std::move(think)) {}

DriveIntent KeyDriver::Sense() {
    const float wheel = steer::wheelAngle;
    const int gaz = VehicleInputBridge::gaz, fren = VehicleInputBridge::fren, brake = VehicleInputBridge::brake;
    const bool brakeFlag = button_ic::frenDurumu;
    think_();
    DriveIntent i{steer::wheelAngle, VehicleInputBridge::gaz != 0, VehicleInputBridge::fren != 0,
                  VehicleInputBridge::brake != 0};
    steer::wheelAngle = wheel;
    VehicleInputBridge::gaz = gaz;
    VehicleInputBridge::fren = fren;
    VehicleInputBridge::brake = brake;
    button_ic::frenDurumu = brakeFlag;
    return i;
}

bool KeyDriver::Press(int key, bool held, float shortest) {
    if (held_[key] == held) return held;
    // A key just pressed or let go stays so a moment: fingers are not frame-exact.
    if (changedAt_[key] >= 0 && now_ - changedAt_[key] < shortest) return held_[key];
    held_[key] = held;
    changedAt_[key] = now_;
    Input::SetKey(kKeys[key], held);
    return held;
}

void KeyDriver::Steer(const DriveIntent& want) {
    // A held key moves the wheel, let go it stays: the driver holds a key until the wheel is
    // where it should be. Coming back through the middle the wheel rests there until the key
    // is pressed anew, so a driver who wants it further lifts the finger and presses again.
    const float wheel = steer::wheelAngle;
    bool left = wheel < want.wheel - kSteerBand;
    bool right = wheel > want.wheel + kSteerBand;
    const bool restingAtCentre = std::fabs(wheel) < 0.5f;
    if (restingAtCentre && ((left && held_[kLeft]) || (right && held_[kRight]))) left = right = false;
    Press(kLeft, left, kShortestSteerPress);
    Press(kRight, right, kShortestSteerPress);
}

void KeyDriver::Pedals(const DriveIntent& want) {
    button_ic* panel = FindObjectOfType<button_ic>();
    const bool inReverse = panel && panel->vitesDurumu;
    const bool drive = want.forward || want.reverse;
    const bool gearWrong = drive && want.reverse != inReverse;
    // The gear key is tapped with the pedal up; the pedal then reads the new gear.
    if (gearWrong && !held_[kUp] && !held_[kGear]) Press(kGear, true, kShortestPedalPress);
    else if (held_[kGear]) Press(kGear, false, kFrame);
    Press(kUp, drive && !gearWrong && !held_[kGear], kShortestPedalPress);
    Press(kDown, want.brake && !drive, kShortestPedalPress);
}

void KeyDriver::BeginFrame() {
    now_ += kFrame;
    seen_.push_back(Sense());
    const std::size_t delay = static_cast<std::size_t>(std::lround(model_.reaction / kFrame));
    while (seen_.size() > delay + 1) seen_.pop_front();
    // Until the first reaction time has passed the driver has not yet begun.
    if (seen_.size() <= delay) return;
    if (model_.flatOut) {
        Press(kUp, true, kFrame);
        return;
    }
    const DriveIntent& want = seen_.front();
    Steer(want);
    Pedals(want);
}

}  // namespace vd
