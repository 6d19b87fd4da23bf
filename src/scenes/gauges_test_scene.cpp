/*
 * Builds a flat lot where the player's car can be driven with its gauges on screen. The ground
 * comes first, then the car with its sound and gearbox, and after them the cameras, lever, readout
 * and music that take handles or pointers to those parts. Pedal input passes through static fields
 * of VehicleInputBridge, which ManualPedal overwrites each frame while the gearbox component is
 * enabled. The saved gearbox setting is read once during the build and switches the lever panel
 * and the GearBox together.
 */
#include "scenes/gauges_test_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "cameras/camera_controller.h"
#include "cameras/camera_smooth_follow2.h"
#include "cameras/mobile_drag.h"
#include "content/edge_walls.h"
#include "content/player_car.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "controls/gear_tutor.h"
#include "controls/manager_audio.h"
#include "controls/vehicle_input_bridge.h"
#include "garage/modifiye.h"
#include "localization/text_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/sprites.h"
#include "platform/vehicle/vehicle_camera_rig.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"
#include "scenes/driving_rig.h"
#include "localization/ui_kit.h"
#include "scenes/proving_scene.h"
#include "track/world_floor.h"

namespace vd {
namespace {

// The drive pedal as the in-car buttons treat it in manual mode: pressed in a forward gear it
// drives forwards, in reverse backwards, in neutral not at all; what it does is decided at the
// press and held until the release. Runs after the keyboard stand-in has written the pedals.
class ManualPedal : public Component {
public:
    Handle<GearBox> gearBox;
    void Update() override {
        GearBox* box = gearBox.get();
        // With the gearbox disabled nothing is written here, so the pedal values already in the
        // bridge stand as they are.
        if (!box || !box->isActiveAndEnabled()) return;
        // The gear is read only in the frame a key goes down. Press W in gear 2 and gaz_ is 1;
        // shifting to reverse with W still held leaves it at 1, and the next press gives fren_ = 1
        // instead. In neutral both stay 0 for the whole press.
        if (Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::W)) {
            gaz_ = GearBox::manuelGear > 0 ? 1 : 0;
            fren_ = GearBox::manuelGear == -1 ? 1 : 0;
        }
        // Both keys must be up before the choice is dropped, so letting go of one while the other
        // is held keeps the car driving.
        if (!Input::GetKey(Key::Up) && !Input::GetKey(Key::W)) gaz_ = fren_ = 0;
        VehicleInputBridge::gaz = gaz_;
        VehicleInputBridge::fren = fren_;
    }

private:
    int gaz_ = 0, fren_ = 0;
};

// Gear, speed and engine speed, for the eye and the screenshots.
class GaugeReadout : public Component {
public:
    Handle<Text> text;
    Handle<EngineSound> sound;
    Handle<VehicleController> car;
    void Update() override {
        Text* t = text.get();
        EngineSound* s = sound.get();
        VehicleController* c = car.get();
        // The three handles are filled in by the scene builder; until all of them resolve the text
        // is left alone.
        if (!t || !s || !c) return;
        // Ordered by gear + 1: gear -1 is "R", 0 is "N" and 5 is the last entry. The range check
        // below turns a gear outside -1 to 5 into "?" before the array is indexed.
        const char* names[] = {"R", "N", "1", "2", "3", "4", "5"};
        int g = s->gear;
        char buf[96];
        // The factor 3.6 turns metres per second into km/h, and fabs drops the sign: a speed of -5
        // in reverse reads 18 km/h.
        std::snprintf(buf, sizeof buf, "%s  %.0f km/h  %.0f rpm", g >= -1 && g <= 5 ? names[g + 1] : "?",
                      static_cast<double>(std::fabs(c->speed()) * 3.6f), static_cast<double>(s->engineSpeed));
        t->SetText(buf);
    }
};

void Ground(World& w) {
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>()->shadows = true;

    GameObject* ground = w.CreateObject("Ground");
    // The collider is 1 thick and centred at -0.5, so its upper face lies at y = 0. The visible
    // plane is a child raised by 0.5 and lands on that same height; move one and the other has to
    // follow.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    GameObject* surface = w.CreateObject("GroundSurface", ground);
    surface->transform().SetLocalPosition({0, 0.5f, 0});
    surface->AddComponent<MeshRenderer>(Mesh::Plane(400, 400, 40),
                                        Material::Make("Asphalt", MaterialKind::Opaque, {0.26f, 0.27f, 0.29f, 1}));
    MakeEdgeWalls(w, 190, 1.2f);
    // A few blocks to see the views against, and to drive into.
    auto block = Mesh::Box({3, 1.2f, 3});
    auto paint = Material::Make("Block", MaterialKind::Opaque, {0.85f, 0.45f, 0.15f, 1});
    // The height 0.6 is half of the blocks' 1.2, which stands them on the ground at y = 0. The
    // collider below repeats the mesh's size, so the two must be changed together.
    const Vec3 spots[] = {{-8, 0.6f, 18}, {8, 0.6f, 26}, {0, 0.6f, -22}, {-14, 0.6f, -6}, {14, 0.6f, 4}};
    for (const Vec3& p : spots) {
        GameObject* o = w.CreateObject("Block");
        o->SetTag("engel");
        o->transform().SetPosition(p);
        o->AddComponent<BoxCollider>()->size = {3, 1.2f, 3};
        o->AddComponent<MeshRenderer>(block, paint);
    }
}

// The lever: the knob over seven slots in an H (1 3 5 above, 2 4 R below, N in the middle),
// and the same slots mirrored for the layout with the steering wheel on the right.
void GearLever(GameObject* canvas, GearBox* box) {
    UiImage* panel = CreateImage(canvas, "gearManuel", {{1, 0}, {-260, 330}, {300, 360}}, {0, 0, 0, 0.45f},
                                 Sprites::RoundedPanel());
    panel->type = ImageType::Sliced;
    panel->gameObject().SetTag("manuelGear");
    GameObject* p = &panel->gameObject();
    const char* names[] = {"R", "N", "1", "2", "3", "4", "5"};
    // Same order as the names, so the index is again gear + 1 and the GearBox arrays filled below
    // share it. Reordering one list alone would put the knob on the wrong slot.
    const Vec2 slots[] = {{80, -60}, {0, 0}, {-80, 60}, {-80, -60}, {0, 60}, {0, -60}, {80, 60}};
    for (int i = 0; i < 7; ++i) {
        auto at = static_cast<std::size_t>(i);
        UiImage* slot = CreateImage(p, std::string("gearTransforms_") + names[i], {{0.5f, 0.5f}, slots[i], {56, 56}},
                                    {1, 1, 1, 0.18f}, Sprites::RoundedPanel());
        // Slots and knob are only pictures; with raycastTarget off they do not take the pointer
        // from what lies under them.
        slot->raycastTarget = false;
        CreateText(&slot->gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {56, 56}}, names[i], 30);
        box->gearTransforms[at] = slot->GetComponent<RectTransform>()->HandleAs<RectTransform>();
        // The mirrored slots have no image, only a place. Negating x moves gear 1 from (-80, 60)
        // to (80, 60), while N stays in the middle.
        GameObject* left = CreateUiObject(p, std::string("gearTransformsLeft_") + names[i],
                                          {{0.5f, 0.5f}, {-slots[i].x, slots[i].y}, {56, 56}});
        box->gearTransformsLeft[at] = left->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    }
    UiImage* knob = CreateImage(p, "gearImage", {{0.5f, 0.5f}, {0, 0}, {44, 44}}, {0.95f, 0.75f, 0.2f, 1},
                                Sprites::RoundedPanel());
    knob->raycastTarget = false;
    knob->gameObject().SetTag("gearTopuz");
    box->gearImage = knob->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    CreateHandlerButton(p, "ShiftUp", {{0.5f, 1}, {0, 0}, {280, 70}}, TextKeys::gear_shift_up, [box] { box->ShiftUp(); });
    CreateHandlerButton(p, "ShiftDown", {{0.5f, 0}, {0, 0}, {280, 70}}, TextKeys::gear_shift_down,
                        [box] { box->ShiftDown(); });

    UiImage* tutor = CreateImage(p, "GearTutor", {{0, 0.5f}, {-280, 0}, {520, 200}}, {0.10f, 0.12f, 0.17f, 0.92f},
                                 Sprites::RoundedPanel());
    tutor->type = ImageType::Sliced;
    // The tutor box is a child of the lever panel, so it cannot be seen while the panel is
    // switched off in automatic mode.
    auto* hint = tutor->gameObject().AddComponent<GearTutor>();
    hint->prefsName = "gearTutor";
    CreateLabel(&tutor->gameObject(), "Text", {{0.5f, 1}, {0, -70}, {500, 120}}, TextKeys::gear_tutorial, 22);
    CreateHandlerButton(&tutor->gameObject(), "onPressButton", {{0.5f, 0}, {0, 40}, {200, 56}}, TextKeys::gear_ok,
                        [hint] { hint->onPressButton(); });

    bool manual = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0;
    // Panel and component follow the same setting. Disabling the GearBox also makes ManualPedal
    // stand aside, so the lever never shows without its pedal logic.
    panel->gameObject().SetActive(manual);
    box->SetEnabled(manual);
}

}  // namespace

void BuildDriveTestScene(World& w) {
    Ground(w);

    GameObject* car = MakePlayerCar(w, {0, 0.45f, 0}, 0);
    car->AddComponent<VehicleInputBridge>();
    DressLevelCar(car, {0, 0.45f, 0}, 0);
    car->AddComponent<ProvingKeyboard>();
    car->AddComponent<WorldFloor>();
    auto* vehicle = car->GetComponent<VehicleController>();
    // A car without parts still gets its sound and gearbox, just without settings, needles or
    // reverse light.
    PlayerCarParts* parts = FindCarParts(car);
    auto* sound = car->AddComponent<EngineSound>();
    auto* box = car->AddComponent<GearBox>();
    if (parts) {
        sound->settings = parts->engineSound;
        sound->ibre_gaz = parts->ibreGaz;
        sound->ibre_hiz = parts->ibreHiz;
        box->rearLight = parts->reverseLight;
    }

    // The package's rig with the game's mode, drawn into the top right corner.
    GameObject* follow = w.CreateObject("FollowCamera");
    auto* followCam = follow->AddComponent<Camera>();
    // Fractions of the screen: 0.72 + 0.26 = 0.98, which leaves a margin of 0.02 at the right
    // edge.
    followCam->rect = {0.72f, 0.16f, 0.26f, 0.26f};
    followCam->depth = 1;
    followCam->farClipPlane = 300;
    auto* packageRig = follow->AddComponent<VehicleCameraRig>();
    packageRig->SetTarget(vehicle);
    // The game mode's camera object is installed before that mode is selected.
    packageRig->SetModeObject(CameraMode::GameMode, std::make_unique<CameraSmoothFollow2>());
    packageRig->SetMode(CameraMode::GameMode);

    GameObject* canvas = CreateCanvas(w, "DriveTestUi");
    GameCameras cams = AddGameCameras(w, car, canvas, {400, 400, 250});
    // The button keeps this plain pointer, so the drag component has to live as long as the canvas
    // does.
    MobileDrag* drag = cams.drag.get();
    CreateHandlerButton(canvas, "NextCam", {{1, 1}, {-130, -70}, {220, 90}}, TextKeys::car_camera,
                        [drag] { drag->NextCam(); });
    // Loading the scene by name builds it anew, which also reads the gearbox setting again.
    CreateHandlerButton(canvas, "Restart", {{1, 1}, {-370, -70}, {220, 90}}, TextKeys::level_restart,
                        [] { SceneManager::LoadScene("DriveTest"); });

    Text* drift = CreateText(canvas, "DriftText", {{0.5f, 1}, {0, -200}, {900, 120}}, "", EngineSound::kDriftFontSize);
    drift->color = {1.0f, 0.85f, 0.2f, 1};
    // Starts hidden; EngineSound gets the handle and with it control of the text.
    drift->gameObject().SetActive(false);
    sound->DriftText = drift->HandleAs<Text>();

    auto* readout = w.CreateObject("GaugeReadout")->AddComponent<GaugeReadout>();
    readout->text = CreateText(canvas, "Gauges", {{0, 1}, {260, -50}, {480, 60}}, "", 32, TextAnchor::MiddleLeft)
                        ->HandleAs<Text>();
    readout->sound = sound->HandleAs<EngineSound>();
    readout->car = vehicle->HandleAs<VehicleController>();

    GearLever(canvas, box);
    w.CreateObject("ManualPedal")->AddComponent<ManualPedal>()->gearBox = box->HandleAs<GearBox>();

    // Music fading in up to the slider.
    GameObject* music = w.CreateObject("Audios");
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->clip = AudioClip::Builtin("music");
    musicSource->SetLoop(true);
    // Playback starts silent, so that Manager_Audio can raise the volume from nothing instead of
    // cutting in at full level.
    musicSource->SetVolume(0);
    musicSource->playOnAwake = true;
    auto* fade = w.CreateObject("Manager_Audio")->AddComponent<Manager_Audio>();
    fade->Audios = music->handle();
    fade->audioMusicSlider = CreateSlider(canvas, "audioMusicSlider", {{0, 0}, {220, 60}, {360, 40}}, 0, 1, 0.5f)
                                 ->HandleAs<Slider>();
}

}  // namespace vd
