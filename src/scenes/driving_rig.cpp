/*
 * Puts round a car everything a driving scene needs: sound, gearbox, cameras, mirror, in-car
 * panel, pause menu and parking sensors. AddDrivingRig makes the parts in the order they depend on
 * each other, then joins them through handles and returns those handles for the scene to pass on
 * to its controller. Canvas order matters as well: the drag surface goes to the bottom, the mirror
 * next and the panel after them. The car's own parts are optional throughout; where they are
 * missing, the fields that depend on them keep their defaults.
 */
#include "scenes/driving_rig.h"

#include <string>

#include "cameras/camera_controller.h"
#include "cameras/mobile_drag.h"
#include "content/player_car.h"
#include "controls/button_ic.h"
#include "controls/car_reset.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "controls/reverse_light.h"
#include "levels/hud_cover.h"
#include "levels/parking_sensors.h"
#include "localization/text_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/containers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/widgets.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"
#include "localization/ui_kit.h"
#include "scenes/result_panels.h"
#include "track/world_floor.h"

namespace vd {
namespace {
// Goes from an object to its RectTransform. An empty handle, or an object without that component,
// gives an empty handle back, so callers need no checks of their own.
Handle<RectTransform> Rect(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    RectTransform* r = g ? g->GetComponent<RectTransform>() : nullptr;
    return r ? r->HandleAs<RectTransform>() : Handle<RectTransform>();
}
// The car's mirror camera draws only while its picture is on screen: it starts switched off.
void AddMirror(GameObject* canvas, PlayerCarParts* parts, float top, DrivingRig& rig) {
    // Without the car's parts the picture is still made, with texture 0 and an empty camera
    // handle, so the scene has an image_Mirror either way.
    GameObject* o = CreateUiObject(canvas, "image_Mirror", {{0.5f, 1}, {0, top}, {480, 144}});
    auto* mirror = o->AddComponent<RawImage>();
    mirror->texture.renderTarget = parts ? parts->mirrorTexture : 0;
    mirror->raycastTarget = false;
    mirror->uvMin = {1, 0};  // a mirror shows the view flipped left to right
    mirror->uvMax = {0, 1};
    rig.imageMirror = o->handle();
    rig.camMirror = parts ? parts->camMirror : Handle<GameObject>();
    GameObject* cam = rig.camMirror.get();
    // Enables the Camera component only; whether its object is active is left as it was.
    if (Camera* c = cam ? cam->GetComponent<Camera>() : nullptr) c->SetEnabled(true);
}

// The sensors ride on the car; their figures sit on the driving panel under the speed, so
// they go with it.
void AddParkingSensors(World& w, GameObject* car, const Handle<GameObject>& control) {
    // With no panel there is nowhere to show the distances, so nothing is added to the car either.
    GameObject* panel = control.get();
    if (!panel) return;
    GameObject* o = w.CreateObject("ParkingSensors", car);
    auto* sensors = o->AddComponent<ParkingSensors>();
    sensors->car = car->handle();
    sensors->panel = control;
    sensors->beeper = o->AddComponent<AudioSource>()->HandleAs<AudioSource>();
    UiImage* back = CreateImage(panel, "SensorReadout", {{0, 1}, {215, -375}, {390, 120}}, {0.05f, 0.06f, 0.09f, 0.55f},
                                Sprites::RoundedPanel());
    back->type = ImageType::Sliced;
    back->raycastTarget = false;
    // Two rows of a label and its distance, the distances right-aligned in a column of their own.
    auto* grid = back->gameObject().AddComponent<GridContainer>();
    // The widths add up to the backing's 390: 190 for the label, 15 between, 160 for the distance
    // and 25 of padding. Two rows of 50 with 2 between take 102 of its 120, so a larger font or
    // box needs new sums.
    grid->columns = 2;
    grid->spacing = 15;
    grid->rowSpacing = 2;
    grid->padding = {15, 10, 0, 0};
    grid->fillWidth = false;
    grid->crossAlign = LayoutAlign::Center;
    // The grid fills in the order its children are made, so each call must create the label first
    // and then the value. Only the value's handle is kept, since the label's text does not change
    // here.
    auto row = [&](const char* name, const char* key) {
        Text* label = CreateLabel(&back->gameObject(), std::string(name) + "Label", {}, key, 32, TextAnchor::MiddleLeft);
        Text* value = CreateText(&back->gameObject(), name, {}, "-", 36, TextAnchor::MiddleRight);
        Want(&label->gameObject(), {190, 50});
        Want(&value->gameObject(), {160, 50});
        label->raycastTarget = value->raycastTarget = false;
        return value->HandleAs<Text>();
    };
    sensors->frontText = row("sensorFront", TextKeys::car_sensor_front);
    sensors->rearText = row("sensorRear", TextKeys::car_sensor_rear);
    // Starts hidden; the sensors hold its handle as their readout.
    back->gameObject().SetActive(false);
    sensors->readout = back->gameObject().handle();
}

}  // namespace

GameCameras AddGameCameras(World& w, GameObject* car, GameObject* canvas, const std::array<float, 3>& farClipPlanes) {
    GameCameras out;
    auto* vehicle = car->GetComponent<VehicleController>();
    PlayerCarParts* parts = FindCarParts(car);
    // The camera hangs under the rig, which the follow views shift and roll.
    GameObject* rigObject = w.CreateObject("CameraController");
    GameObject* camObject = w.CreateObject("Main Camera", rigObject);
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    camObject->AddComponent<AudioListener>();
    auto* cameras = rigObject->AddComponent<CameraController>();
    // A car without a controller, or without its known parts, still gets a camera; only these
    // links stay empty.
    if (vehicle) cameras->playerCar = vehicle->HandleAs<VehicleController>();
    cameras->playerCarTransform = car->handle();
    if (parts) cameras->attachTarget = parts->interiorView;
    cameras->farClipPlanes = farClipPlanes;
    out.cameras = cameras->HandleAs<CameraController>();

    // Dragging anywhere the panel leaves free orbits the chase view: the surface sits first.
    UiImage* surface = CreateImage(canvas, "MobileDrag", {}, {0, 0, 0, 0});
    surface->GetComponent<RectTransform>()->Stretch();
    // Siblings are drawn in order and the last lies on top, so as the first one the surface gets
    // only the touches that nothing above it takes. Its colour has zero alpha, so it covers
    // nothing.
    surface->transform().SetAsFirstSibling();
    surface->gameObject().AddComponent<DragArea>();
    auto* drag = surface->gameObject().AddComponent<MobileDrag>();
    // The link runs both ways: the cameras read the drag, and the drag holds the camera
    // controller.
    cameras->m_drag = drag->HandleAs<MobileDrag>();
    drag->camController = out.cameras;
    out.drag = drag->HandleAs<MobileDrag>();
    return out;
}

DrivingRig AddDrivingRig(World& w, GameObject* car, GameObject* canvas, const DrivingRigOptions& o) {
    DrivingRig rig;
    PlayerCarParts* parts = FindCarParts(car);

    car->AddComponent<CarReset>();
    car->AddComponent<WorldFloor>();
    auto* sound = car->AddComponent<EngineSound>();
    auto* box = car->AddComponent<GearBox>();
    // The gauge needles and the reversing lamp belong to the car's model, so they can be linked
    // only when its parts are found.
    if (parts) {
        sound->settings = parts->engineSound;
        sound->ibre_gaz = parts->ibreGaz;
        sound->ibre_hiz = parts->ibreHiz;
        box->rearLight = parts->reverseLight;
    }
    // In automatic mode the gearbox must never start: its first shift (neutral) would hold the car.
    box->SetEnabled(Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0);
    rig.engineSound = sound->HandleAs<EngineSound>();
    rig.gearBox = box->HandleAs<GearBox>();

    // The cameras come before the mirror and the mirror before the panel, which gives the canvas
    // its drawing order.
    GameCameras cams = AddGameCameras(w, car, canvas, o.farClipPlanes);
    AddMirror(canvas, parts, o.mirrorTop, rig);
    rig.cameras = cams.cameras;
    rig.drag = cams.drag;

    // The hooks hold handles and not pointers, so a button pressed after its target has gone does
    // nothing.
    InCarPanelHooks hooks;
    Handle<MobileDrag> dragH = rig.drag;
    Handle<GearBox> boxH = rig.gearBox;
    hooks.nextCamera = [dragH] {
        if (MobileDrag* d = dragH.get()) d->NextCam();
    };
    hooks.shiftUp = [boxH] {
        if (GearBox* b = boxH.get()) b->ShiftUp();
    };
    hooks.shiftDown = [boxH] {
        if (GearBox* b = boxH.get()) b->ShiftDown();
    };
    rig.panel = BuildInCarPanel(w, canvas, car, hooks);
    // The pause menu stands outside the panel, so it shows while the panel is hidden.
    if (button_ic* bi = rig.panel.buttons.get()) rig.panel.pauseObje = bi->pauseObje = H(BuildPauseMenu(canvas, bi));
    // Has to follow BuildInCarPanel, which supplies the control object the readout hangs on.
    AddParkingSensors(w, car, rig.panel.control);
    auto* reverse = car->AddComponent<ReverseLight>();
    // This is the same lamp the gearbox got as rearLight, so two components hold it; a change to
    // how one lights it must reckon with the other.
    if (parts) reverse->rearLight = parts->reverseLight;
    reverse->buttons = rig.panel.buttons;
    // Filled even when the gearbox is switched off, so the lever's seven places and its knob are
    // ready if it is enabled later.
    for (std::size_t i = 0; i < 7; ++i) {
        box->gearTransforms[i] = Rect(rig.panel.gearTransforms[i]);
        box->gearTransformsLeft[i] = box->gearTransforms[i];  // the lever mirrors itself
    }
    box->gearImage = Rect(rig.panel.gearKnob);

    // Made only on request and hidden at first. The engine sound and the returned rig hold the
    // same label, so a scene can reach it without going through the sound.
    if (o.driftText) {
        Text* drift = CreateText(canvas, "DriftText", {{0.5f, 1}, {0, -200}, {900, 120}}, "", EngineSound::kDriftFontSize);
        drift->color = {1.0f, 0.85f, 0.2f, 1};
        drift->raycastTarget = false;
        drift->gameObject().SetActive(false);
        sound->DriftText = drift->HandleAs<Text>();
        rig.driftText = drift->HandleAs<Text>();
    }
    auto* cover = canvas->AddComponent<HudCover>();
    // The cover starts with the rig's own pieces, and scenes append theirs afterwards. The drift
    // label joins only if it was made.
    cover->panels.push_back(rig.panel.pauseObje);
    cover->overlays.push_back(rig.imageMirror);
    if (Text* drift = rig.driftText.get()) cover->overlays.push_back(drift->gameObject().handle());
    rig.cover = cover->HandleAs<HudCover>();
    return rig;
}

}  // namespace vd
