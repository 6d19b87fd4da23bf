#include "controls/steer.h"

#include <cmath>

#include "controls/keyboard_gamepad.h"
#include "controls/ok_kontrol.h"
#include "platform/core/probes.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd {
namespace {
constexpr float kDeadZone = 20;  // pixels round the centre where the finger turns nothing
}

// At 1920 x 1080 the square is 480 wide with its top at 595; scheme 1 puts its left edge at 1440,
// other values at 14.4.
GuiRect steer::PlaceWheel(int width, int height, int control) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float side = w * 0.25f;
    float left = control == 1 ? w - side : (w - side) * 0.01f;
    return {left, h - side - 5, side, side};
}

float steer::AngleFromUp(Vec2 offset) {
    float len = glm::length(offset);
    if (len < 1e-6f) return 0;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    float c = std::clamp(offset.y / len, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

void steer::Start() {
    wheelBeingHeld = false;
    Place();
}

void steer::Place() {
    placedWidth_ = Input::screenWidth();
    placedHeight_ = Input::screenHeight();
    int h = Input::screenHeight();
    wheelPosition = PlaceWheel(Input::screenWidth(), h, Prefs::GetInt(Keys::control.name, Keys::control.def));
    Vec2 c = wheelPosition.center();
    wheelCenter = {c.x, static_cast<float>(h) - c.y};
}

void steer::Update() {
    if (placedWidth_ != Input::screenWidth() || placedHeight_ != Input::screenHeight()) Place();
    if (wheelBeingHeld) {
        const Touch* t = Input::FindTouch(touchId);
        if (!t) {
            // The finger vanished without an end (the game's touches were taken away).
            wheelBeingHeld = false;
            return;
        }
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) wheelBeingHeld = false;
        Vec2 d = t->position - wheelCenter;
        float a = AngleFromUp(d);
        if (glm::length(d) > kDeadZone) {
            if (t->position.x > wheelCenter.x) wheelAngle -= a - wheelTempAngle;
            else wheelAngle += a - wheelTempAngle;
        }
        if (wheelAngle > maximumAngle) wheelAngle = maximumAngle;
        else if (wheelAngle < -maximumAngle) wheelAngle = -maximumAngle;
        wheelTempAngle = a;
        return;
    }
    float h = static_cast<float>(Input::screenHeight());
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (wheelPosition.Contains({t.position.x, h - t.position.y})) {
            wheelBeingHeld = true;
            wheelTempAngle = AngleFromUp(t.position - wheelCenter);
            touchId = t.fingerId;
        }
    }
    // The arrows bring the wheel back themselves; the keys leave it where they put it.
    if (ok_kontrol::Steering() || keyboard_gamepad::KeysHoldWheel()) return;
    if (std::fabs(wheelAngle) < 1e-4f) return;
    float s = wheelFreeSpeed * Time::deltaTime();
    if (std::fabs(s) > std::fabs(wheelAngle)) wheelAngle = 0;
    else wheelAngle += wheelAngle > 0 ? -s : s;
}

void steer::OnGUI() {
    Vec2 pivot = wheelPosition.center() + deltaPivot;
    // The outline's square is wider by its margin, in the wheel's own texels, and turns about
    // the same pivot, so it stays round the wheel at any angle. Wheel and outline are one
    // picture: a software renderer pays for every pixel of each layer blended.
    float grow = wheelPosition.width * Sprites::kSteeringWheelEdge / Sprites::kSteeringWheelSize;
    GuiRect edge{wheelPosition.x - grow, wheelPosition.y - grow, wheelPosition.width + 2 * grow, wheelPosition.height + 2 * grow};
    GUI::DrawTextureRotated(edge, Sprites::SteeringWheelOnEdge(wheelColor, edgeColor), -wheelAngle, pivot, Vec4(1));
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"steer.wheelAngle", ValueProbe(&steer::wheelAngle)},
    {"steer.wheelFreeSpeed", ValueProbe(&steer::wheelFreeSpeed)},
    {"steer.wheelBeingHeld", ValueProbe(&steer::wheelBeingHeld)},
};
}  // namespace

}  // namespace vd
