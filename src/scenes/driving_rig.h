#pragma once
// What every driving scene puts round the player's car: the engine sound and gauges, the manual
// gearbox, the game's camera rig with its drag-to-orbit surface, and the in-car panel wired to
// all of them.
#include <array>

#include "controls/in_car_panel.h"
#include "platform/core/handle.h"

namespace vd {

class World;
class GameObject;
class GearBox;
class EngineSound;
class CameraController;
class MobileDrag;
class Text;
class HudCover;

struct DrivingRigOptions {
    std::array<float, 3> farClipPlanes{400, 400, 250};  // chase, front, interior
    bool driftText = false;                              // a "DriftText" score label
    float mirrorTop = -160;                              // the mirror's picture, from the top
};

struct DrivingRig {
    InCarPanel panel;
    Handle<GearBox> gearBox;
    Handle<EngineSound> engineSound;
    Handle<CameraController> cameras;
    Handle<MobileDrag> drag;
    Handle<Text> driftText;
    Handle<GameObject> camMirror, imageMirror;
    Handle<HudCover> cover;  // the scene adds its result panels and sign arrows
};

// The game's camera rig for `car` (chase, front, interior) and the drag-to-orbit surface, laid
// under everything already on `canvas`.
struct GameCameras {
    Handle<CameraController> cameras;
    Handle<MobileDrag> drag;
};
GameCameras AddGameCameras(World& world, GameObject* car, GameObject* canvas, const std::array<float, 3>& farClipPlanes);

// `car` is one of MakePlayerCar's; `canvas` the scene's interface canvas (the drag surface goes
// under everything already on it; the mirror's picture next, so the panels draw over it).
DrivingRig AddDrivingRig(World& world, GameObject* car, GameObject* canvas, const DrivingRigOptions& options = {});

}  // namespace vd
