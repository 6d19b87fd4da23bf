#pragma once
// The on-screen steering wheel: grabbed by one finger inside its square, turned by circling
// that finger round its centre, back to the middle on its own once let go. It draws itself.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/sprites.h"
#include "platform/ui/ui_system.h"

namespace vd {

class steer : public Component {
public:
    // Degrees of steering-wheel rotation, positive turned left; the wheel and arrows keep it
    // within -500..500, tilt steering may go beyond.
    inline static float wheelAngle = 0;
    inline static float wheelFreeSpeed = 500;  // degrees per second back to the centre
    inline static bool wheelBeingHeld = false;

    float maximumAngle = 500;
    Vec4 wheelColor{1, 1, 1, 0.85f};  // a little of the road shows through
    // A dark outline under the light wheel: over a white pavement the outline reads, on a dark
    // road or at night the wheel does.
    Vec4 edgeColor{0.02f, 0.03f, 0.05f, 0.75f};
    Vec2 deltaPivot{0, 0};     // pivot offset from the square's centre, pixels
    GuiRect wheelPosition;     // drawing coordinates: origin top left, y down
    Vec2 wheelCenter{0, 0};    // touch coordinates: origin bottom left, y up
    float wheelTempAngle = 0;  // the finger's angle in the previous frame
    int touchId = -1;
    float wheelSize = 256;

    // Where the wheel sits on a screen of width x height pixels for a stored scheme.
    static GuiRect PlaceWheel(int width, int height, int control);
    // The unsigned angle in degrees (0..180) between straight up and `offset`.
    static float AngleFromUp(Vec2 offset);

    float GetAngle() const { return wheelAngle; }

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    // Puts the wheel where the scheme wants it on the screen as it is now; a rotated phone or
    // a resized window moves it.
    void Place();
    int placedWidth_ = 0, placedHeight_ = 0;
};

}  // namespace vd
