#pragma once
// The manual gearbox: reverse, neutral and five forward gears shifted from an on-screen lever.
// Each gear is selected in the car's own drivetrain (its manual mode), sets the engine sound's
// gearing, moves the lever's knob and switches the reversing light. The in-car buttons enable
// it only in manual mode.
#include <array>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace vd {

class EngineSound;
class GameObject;
class RectTransform;
class VehicleController;

class GearBox : public Component {
public:
    // -1 reverse, 0 neutral, 1..5 forward. Read by the drive pedal; neutral at every level start.
    inline static int manuelGear = 0;

    // Rolling resistance while a downshift brakes the car, and the car's own afterwards.
    static constexpr float kDownshiftResistance = 0.22f;
    static constexpr float kRollingResistance = 0.02f;

    // Reverse, neutral, 1st .. 5th. Neutral keeps a ratio so the engine model revs freely.
    std::array<float, 7> gearRatios{3.3f, 2.2f, 3.4f, 2.1f, 1.45f, 1.1f, 0.87f};
    float differentialRatio = 3.7f;
    // The lever's knob place for each gear, same order (the knob is seated in it); the Left set
    // is for the layout with the steering wheel on the right.
    std::array<Handle<RectTransform>, 7> gearTransforms;
    std::array<Handle<RectTransform>, 7> gearTransformsLeft;
    Handle<RectTransform> gearImage;  // the knob; the object tagged "gearTopuz" wins at start
    Handle<GameObject> rearLight;
    float lastGearValue = 0;
    // Taken from this object when enabled, unless set.
    Handle<VehicleController> car;
    Handle<EngineSound> engineSound;

    void ShiftUp();
    void ShiftDown();
    void SimulateShift();
    // Brakes the car as a downshift does, without shifting.
    void Denemeler();

    void OnEnable() override;
    void Start() override;

private:
    Routine SlowDownCar();
    void setTransforms();
    static void SeatKnob(RectTransform& knob, RectTransform& place);
    int brakeHolds_ = 0;  // downshift brakes started; only the latest one releases the brake
};

}  // namespace vd
