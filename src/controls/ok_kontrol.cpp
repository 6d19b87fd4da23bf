/*
 * Moves the shared wheel angle by the static arrow flags, left upwards and right downwards. On
 * each side the held flag takes precedence over its return flag.
 */
#include "controls/ok_kontrol.h"

#include "controls/steer.h"
#include "platform/core/probes.h"
#include "platform/core/time.h"

namespace vd {

void ok_kontrol::Step(float dt) {
    float& angle = steer::wheelAngle;
    float d = kRate * dt;
    if (sol_deger) {
        angle += d;
        if (angle > 500) angle = 500;
    } else if (sol_deger2) {
        angle -= d;
        // A step past the centre stops exactly on it: from 10, a 0.02 s frame subtracts 18, and -8
        // becomes 0. Clearing the flag ends the return.
        if (angle < 0) {
            angle = 0;
            sol_deger2 = false;
        }
    }
    if (sag_deger) {
        angle -= d;
        if (angle < -500) angle = -500;
    } else if (sag_deger2) {
        angle += d;
        if (angle > 0) {
            angle = 0;
            sag_deger2 = false;
        }
    }
}

void ok_kontrol::Start() {
    sol_deger = false;
    sag_deger = false;
}

void ok_kontrol::Update() { Step(Time::deltaTime()); }

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"ok_kontrol.sol_deger", ValueProbe(&ok_kontrol::sol_deger)},
    {"ok_kontrol.sag_deger", ValueProbe(&ok_kontrol::sag_deger)},
    {"ok_kontrol.sol_deger2", ValueProbe(&ok_kontrol::sol_deger2)},
    {"ok_kontrol.sag_deger2", ValueProbe(&ok_kontrol::sag_deger2)},
};
}  // namespace

}  // namespace vd
