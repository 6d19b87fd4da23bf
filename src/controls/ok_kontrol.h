#pragma once
// The arrow buttons' steering: a held arrow turns the wheel at 900 degrees a second up to full
// lock, a released one brings it back to the centre at the same rate.
#include "platform/core/component.h"

namespace vd {

class ok_kontrol : public Component {
public:
    inline static bool sol_deger = false;   // left arrow held
    inline static bool sag_deger = false;   // right arrow held
    inline static bool sol_deger2 = false;  // left arrow let go, wheel still coming back
    inline static bool sag_deger2 = false;  // right arrow let go, wheel still coming back

    static constexpr float kRate = 900;  // degrees per second

    // One frame of the arrows' motion on steer.wheelAngle.
    static void Step(float dt);
    // An arrow is held or still bringing the wheel back.
    static bool Steering() { return sol_deger || sag_deger || sol_deger2 || sag_deger2; }

    void Start() override;
    void Update() override;
};

}  // namespace vd
