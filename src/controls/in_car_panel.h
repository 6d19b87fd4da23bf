#pragma once
// The in-car driving panel every level scene puts on its canvas: the four steering layouts,
// pedals, brake and handbrake, the D/R selector or the manual gear lever, the driving aids,
// horn, indicators and hazard lights, wipers, camera, reset and pause with its menu. Sized for
// the 1920x1080 reference canvas.
#include <array>
#include <functional>

#include "platform/core/handle.h"

namespace vd {

class World;
class GameObject;
class button_ic;
class keyboard_gamepad;

struct InCarPanelHooks {
    std::function<void()> nextCamera;  // the NextCam button and the C key
    std::function<void()> shiftUp;     // the manual lever's buttons
    std::function<void()> shiftDown;
};

struct InCarPanel {
    Handle<GameObject> control;      // "Control", the whole panel (hidden while paused)
    Handle<GameObject> pauseObje;    // the pause menu
    Handle<button_ic> buttons;
    Handle<keyboard_gamepad> keys;
    Handle<GameObject> steer_left, steer_right, ok, tilt;
    Handle<GameObject> vitesD, vitesR;
    Handle<GameObject> TCSon, TCSoff, ABSon, ABSoff, ESPon, ESPoff;
    Handle<GameObject> gearPanel;    // tag "manuelGear"
    Handle<GameObject> gearKnob;     // tag "gearTopuz"
    // The knob's places R, N, 1..5, on the lever's track whichever side the wheel is on.
    std::array<Handle<GameObject>, 7> gearTransforms;
    Handle<GameObject> signalLeftImg, signalRightImg, signalAllImg, signalAllInterior;
};

// Builds the panel under `canvas` for `car` (the player car; its lamps, wipers and car
// component are wired in when it is one of MakePlayerCar's). The layout follows the stored
// scheme; button_ic shows the matching steering layout when the level starts.
InCarPanel BuildInCarPanel(World& world, GameObject* canvas, GameObject* car, const InCarPanelHooks& hooks);

}  // namespace vd
