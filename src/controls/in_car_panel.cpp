#include "controls/in_car_panel.h"

#include <string>

#include "controls/button_ic.h"
#include "controls/keyboard_gamepad.h"
#include "controls/ok_kontrol.h"
#include "controls/panel_sprites.h"
#include "controls/player_car_parts.h"
#include "controls/speed_readout.h"
#include "controls/steer.h"
#include "controls/tilt.h"
#include "localization/text_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/containers.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"
#include "localization/ui_kit.h"

namespace vd {
namespace {

// Dark glass under every button, so the road shows through but the icon always reads.
constexpr Vec4 kGlass{0.06f, 0.08f, 0.12f, 0.55f};
constexpr Vec4 kIcon{0.94f, 0.95f, 0.97f, 0.95f};
constexpr Vec4 kDim{0.62f, 0.66f, 0.72f, 0.75f};
constexpr Vec4 kAidOn{0.14f, 0.58f, 0.32f, 0.80f};
constexpr Vec4 kAidOff{0.30f, 0.32f, 0.38f, 0.60f};
constexpr Vec4 kSignalLit{0.30f, 1.00f, 0.40f, 1};
constexpr Vec4 kHazardLit{1.00f, 0.55f, 0.10f, 1};
constexpr Vec4 kPedal{0.80f, 0.82f, 0.86f, 0.92f};
constexpr Vec4 kBrakePedal{0.95f, 0.45f, 0.38f, 0.92f};

// A button's edge is a dark line round a light one: over a white pavement the dark line
// reads, at night the light one does, whatever the glass inside shows.
constexpr Vec4 kEdge{0.02f, 0.03f, 0.05f, 0.75f};
constexpr Vec4 kRim{0.92f, 0.94f, 0.98f, 0.6f};
constexpr float kEdgeWidth = 3;

UiImage* Inset(GameObject* parent, const char* name, const Vec4& color, float by) {
    UiImage* i = CreateImage(parent, name, {}, color, Sprites::RoundedPanel());
    i->type = ImageType::Sliced;
    i->raycastTarget = false;
    i->GetComponent<RectTransform>()->Stretch(Vec2(by), Vec2(by));
    return i;
}

Button* GlassButton(GameObject* parent, const std::string& name, const Box& box, const Vec4& bg = kGlass) {
    Button* b = CreateButton(parent, name, box, "", kEdge);
    b->navigable = false;  // held while driving; the keys and the pad have their own
    b->GetComponent<UiImage>()->type = ImageType::Sliced;
    Inset(&b->gameObject(), "Rim", kRim, kEdgeWidth);
    // The glass shows the press and the greying out.
    b->targetGraphic = Inset(&b->gameObject(), "Glass", bg, 2 * kEdgeWidth)->HandleAs<Graphic>();
    return b;
}

// A cluster of the panel: a row or a column hung from a corner of the screen, `at` being its
// own corner's offset from the screen's.
BoxContainer* Cluster(GameObject* parent, const std::string& name, bool vertical, float spacing, Vec2 corner, Vec2 at, Vec2 size) {
    BoxContainer* b = CreateBox(parent, name, vertical, spacing);
    b->GetComponent<RectTransform>()->Place(corner, at, size, corner);
    return b;
}

// A button of a fixed size in a cluster.
Button* Slotted(GameObject* cluster, const std::string& name, Vec2 size, const Vec4& bg = kGlass) {
    Button* b = GlassButton(cluster, name, {{0.5f, 0.5f}, {0, 0}, size}, bg);
    Want(&b->gameObject(), size, 0, false);
    return b;
}

// A pedal on its plate: a dark plate a little larger than the pedal, under it, so the light
// pedal reads on a white pavement by its dark edge, and on a dark road by itself.
Button* Pedal(GameObject* cluster, const std::string& name, Vec2 size, const Vec4& color) {
    GameObject* slot = CreateUiObject(cluster, name + "Slot", {});
    Want(slot, size, 0, false);
    UiImage* plate = CreateImage(slot, name + "Plate", {}, {0.03f, 0.04f, 0.06f, 0.8f}, Sprites::Pedal());
    plate->GetComponent<RectTransform>()->Stretch(Vec2(-9), Vec2(-9));
    plate->raycastTarget = false;
    Button* pedal = CreateButton(slot, name, {}, "", color);
    pedal->GetComponent<RectTransform>()->Stretch();
    pedal->navigable = false;
    pedal->GetComponent<UiImage>()->sprite = Sprites::Pedal();
    return pedal;
}

UiImage* Icon(GameObject* parent, const std::string& name, const Sprite& sprite, Vec2 size, Vec2 at = {0, 0},
              const Vec4& color = kIcon) {
    UiImage* i = CreateImage(parent, name, {{0.5f, 0.5f}, at, size}, color, sprite);
    // The icon covers much of its button, so it must let presses through to it.
    i->raycastTarget = false;
    return i;
}

Text* Caption(GameObject* parent, const char* key, const Box& box, int size) {
    Text* t = CreateLabel(parent, "Caption", box, key, size);
    t->raycastTarget = false;
    return t;
}

template <class Fn>
void OnClick(Button* b, button_ic* bi, Fn fn) {
    // Fn is a pointer to a member, called on bi at click time; bi is captured as a plain pointer
    // and must still be alive then.
    b->onClick.AddListener(bi, [bi, fn] { (bi->*fn)(); });
}

// Both handlers share the pointer type Fn. A held control needs the pair, since the press handler
// leaves a value standing that the release takes back.
template <class Fn>
void OnHold(Button* b, button_ic* bi, Fn press, Fn release) {
    b->onPress.AddListener(bi, [bi, press] { (bi->*press)(); });
    b->onRelease.AddListener(bi, [bi, release] { (bi->*release)(); });
}

// One of an aid's two buttons: lit while the aid is on (the button that switches it off).
Button* AidButton(GameObject* column, const std::string& name, const char* caption, bool lit) {
    const Vec2 size{160, 80};
    Button* b = Slotted(column, name, size, lit ? kAidOn : kAidOff);
    Text* t = Caption(&b->gameObject(), caption, {{0.5f, 0.5f}, {0, 0}, size}, 40);
    t->color = lit ? kIcon : kDim;
    return b;
}

// A click runs the handler and swaps which of the pair is on screen.
void Swap(Button* from, Button* to, button_ic* bi, void (button_ic::*handler)()) {
    // Handles instead of pointers: a button destroyed before the click then reads as null and is
    // skipped.
    Handle<GameObject> a = from->gameObject().handle(), b = to->gameObject().handle();
    from->onClick.AddListener(bi, [bi, handler, a, b] {
        (bi->*handler)();
        if (GameObject* o = a.get()) o->SetActive(false);
        if (GameObject* o = b.get()) o->SetActive(true);
    });
}

// The handlers live beside the panel, not in it: they keep running while it is hidden.
button_ic* Handlers(World& world, GameObject* canvas, GameObject* car, const InCarPanelHooks& hooks, InCarPanel& p) {
    PlayerCarParts* parts = car ? FindCarParts(car) : nullptr;
    GameObject* handlers = world.CreateObject("InCarButtons", canvas);
    auto* bi = handlers->AddComponent<button_ic>();
    p.buttons = bi->HandleAs<button_ic>();
    if (car) {
        if (auto* vc = car->GetComponent<VehicleController>()) bi->car = vc->HandleAs<VehicleController>();
    }
    if (parts) {
        bi->stop = parts->stop;
        bi->leftSignal = parts->leftSignal;
        bi->rightSignal = parts->rightSignal;
        bi->wiperL = parts->wiperL;
        bi->wiperR = parts->wiperR;
    }
    bi->nextCamera = hooks.nextCamera;
    auto* horn = handlers->AddComponent<AudioSource>();
    bi->Horn = horn->HandleAs<AudioSource>();
    bi->HornClip = AudioClip::Builtin("horn");
    auto* ticks = handlers->AddComponent<AudioSource>();
    ticks->clip = AudioClip::Builtin("indicator");
    ticks->SetLoop(true);
    bi->signalSource = ticks->HandleAs<AudioSource>();
    return bi;
}

// What each cluster of the panel is built with.
struct PanelParts {
    InCarPanel& p;
    button_ic* bi;
    GameObject* control;
    bool mirrored;     // the wheel on the right: the pedals and the lever move to the left
    Vec2 pedalAnchor;  // the bottom corner away from the wheel
    Vec2 Side(float x, float y) const { return {mirrored ? -x : x, y}; }
};

// The four steering layouts; the level start shows the chosen one.
void SteeringLayouts(const PanelParts& k) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    // Steering layouts.
    GameObject* wheelLeft = CreateUiObject(control, "steer_left", {});
    wheelLeft->AddComponent<steer>();
    GameObject* wheelRight = CreateUiObject(control, "steer_right", {});
    wheelRight->AddComponent<steer>();
    GameObject* arrows = CreateUiObject(control, "ok", {});
    arrows->GetComponent<RectTransform>()->Stretch();
    arrows->AddComponent<ok_kontrol>();
    GameObject* pair = &Cluster(arrows, "Arrows", false, 30, {0, 0}, {55, 55}, {530, 250})->gameObject();
    Button* left = Slotted(pair, "Sol", {250, 250});
    Icon(&left->gameObject(), "Icon", PanelSprites::ArrowLeft(), {170, 170});
    OnHold(left, bi, &button_ic::Sol, &button_ic::Sol_Cek);
    Button* right = Slotted(pair, "Sag", {250, 250});
    Icon(&right->gameObject(), "Icon", Sprites::Arrow(), {170, 170});
    OnHold(right, bi, &button_ic::Sag, &button_ic::Sag_Cek);
    GameObject* tiltLayout = CreateUiObject(control, "tilt", {{0, 0}, {140, 140}, {150, 150}});
    tiltLayout->AddComponent<vd::tilt>();
    Icon(tiltLayout, "Icon", PanelSprites::Phone(), {150, 150}, {0, 0}, {1, 1, 1, 0.45f});
    p.steer_left = bi->steer_left = H(wheelLeft);
    p.steer_right = bi->steer_right = H(wheelRight);
    p.ok = bi->ok = H(arrows);
    p.tilt = bi->tilt = H(tiltLayout);
}

// The pedals on their plates, the handbrake over the brake and the horn over the gas, the gas
// nearest the corner.
void Pedals(const PanelParts& k) {
    button_ic* bi = k.bi;
    BoxContainer* row = Cluster(k.control, "Pedals", false, 25, k.pedalAnchor, k.Side(-45, 40), {415, 445});
    row->crossAlign = LayoutAlign::End;
    row->mainAlign = k.mirrored ? LayoutAlign::Start : LayoutAlign::End;
    row->reverse = k.mirrored;
    GameObject* brakes = &CreateBox(&row->gameObject(), "BrakeColumn", true, 20)->gameObject();
    GameObject* gasColumn = &CreateBox(&row->gameObject(), "GasColumn", true, 15)->gameObject();
    for (GameObject* c : {brakes, gasColumn}) {
        Want(c, {0, 0}, 0, false);
        c->GetComponent<BoxContainer>()->mainAlign = LayoutAlign::End;
    }
    Button* hand = Slotted(brakes, "El_Fren", {200, 110});
    Caption(&hand->gameObject(), TextKeys::car_handbrake, {{0.5f, 0.5f}, {0, 0}, {190, 100}}, 30);
    OnHold(hand, bi, &button_ic::El_Fren, &button_ic::El_Fren_Cek);
    Button* brake = Pedal(brakes, "Fren", {200, 240}, kBrakePedal);
    OnHold(brake, bi, &button_ic::Fren, &button_ic::Fren_Cek);
    Button* horn_ = Slotted(gasColumn, "CarHorn", {130, 130});
    Icon(&horn_->gameObject(), "Icon", PanelSprites::Horn(), {100, 100});
    OnClick(horn_, bi, &button_ic::CarHorn);
    Button* gas = Pedal(gasColumn, "Gaz", {190, 300}, kPedal);
    OnHold(gas, bi, &button_ic::Gaz, &button_ic::Gaz_Cek);
}

// The automatic gearbox's D / R button.
void Selector(const PanelParts& k) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    const Vec2 pedalAnchor = k.pedalAnchor;
    auto side = [&k](float x, float y) { return k.Side(x, y); };
    // The automatic selector: D on screen while driving forwards; tapping it selects reverse.
    // Both start shown, since the level start finds them by tag and then hides R.
    Button* d = GlassButton(control, "Vites_D", {pedalAnchor, side(-580, 120), {150, 150}});
    d->gameObject().SetTag("vitesd");
    Caption(&d->gameObject(), TextKeys::car_drive, {{0.5f, 0.5f}, {0, 0}, {150, 150}}, 80)->color = kSignalLit;
    OnClick(d, bi, &button_ic::Vites_D);
    Button* r = GlassButton(control, "Vites_R", {pedalAnchor, side(-580, 120), {150, 150}});
    r->gameObject().SetTag("vitesr");
    Caption(&r->gameObject(), TextKeys::car_reverse, {{0.5f, 0.5f}, {0, 0}, {150, 150}}, 80)->color = kHazardLit;
    OnClick(r, bi, &button_ic::Vites_R);
    p.vitesD = H(&d->gameObject());
    p.vitesR = H(&r->gameObject());
}

// The manual gearbox's lever and its shift buttons.
void Lever(const PanelParts& k, const InCarPanelHooks& hooks) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    const bool mirrored = k.mirrored;
    const Vec2 pedalAnchor = k.pedalAnchor;
    auto side = [&k](float x, float y) { return k.Side(x, y); };
    // The manual lever: a gate of seven knob places, R at the bottom, 5 at the top, with the
    // shift buttons on the wheel's side of it. Each layout has its own set of places so the
    // mirrored gate keeps its track on the outside.
    UiImage* gate = CreateImage(control, "gearManuel", {pedalAnchor, side(-605, 280), {250, 480}}, kGlass,
                                Sprites::RoundedPanel());
    gate->type = ImageType::Sliced;
    gate->gameObject().SetTag("manuelGear");
    GameObject* g = &gate->gameObject();
    p.gearPanel = H(g);
    static const char* kGears[7] = {"R", "N", "1", "2", "3", "4", "5"};
    float track = mirrored ? -55.0f : 55.0f;
    UiImage* slot = CreateImage(g, "Track", {{0.5f, 0.5f}, {track, 0}, {26, 400}}, {0, 0, 0, 0.55f},
                                Sprites::RoundedPanel());
    slot->type = ImageType::Sliced;
    slot->raycastTarget = false;
    for (int i = 0; i < 7; ++i) {
        float y = -180.0f + 60.0f * i;
        p.gearTransforms[static_cast<std::size_t>(i)] =
            H(CreateUiObject(g, std::string("gear_") + kGears[i], {{0.5f, 0.5f}, {55, y}, {70, 50}}));
        p.gearTransformsLeft[static_cast<std::size_t>(i)] =
            H(CreateUiObject(g, std::string("gearL_") + kGears[i], {{0.5f, 0.5f}, {-55, y}, {70, 50}}));
        Text* mark = CreateText(g, std::string("Mark_") + kGears[i], {{0.5f, 0.5f}, {track * 1.85f, y}, {50, 50}},
                                kGears[i], 30);
        mark->color = i == 0 ? kHazardLit : kDim;
    }
    const auto& start = mirrored ? p.gearTransformsLeft : p.gearTransforms;
    Vec2 neutral = start[1]->GetComponent<RectTransform>()->anchoredPosition();
    UiImage* knob = CreateImage(g, "gearTopuz", {{0.5f, 0.5f}, neutral, {70, 70}}, kIcon, Sprites::Circle());
    knob->raycastTarget = false;
    knob->gameObject().SetTag("gearTopuz");
    p.gearKnob = H(&knob->gameObject());
    Button* up = GlassButton(g, "ShiftUp", {{0.5f, 0.5f}, {-track * 0.9f, 95}, {110, 170}});
    Icon(&up->gameObject(), "Icon", Sprites::Arrow(), {80, 80})->transform().SetLocalEulerAngles({0, 0, 90});
    if (hooks.shiftUp) up->onClick.AddListener(bi, hooks.shiftUp);
    Button* down = GlassButton(g, "ShiftDown", {{0.5f, 0.5f}, {-track * 0.9f, -95}, {110, 170}});
    Icon(&down->gameObject(), "Icon", Sprites::Arrow(), {80, 80})->transform().SetLocalEulerAngles({0, 0, -90});
    if (hooks.shiftDown) down->onClick.AddListener(bi, hooks.shiftDown);
}

// The driving aids' switches.
void Aids(const PanelParts& k) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    const bool mirrored = k.mirrored;
    auto side = [&k](float x, float y) { return k.Side(x, y); };
    // Driving aids: the lit button of each pair switches the aid off.
    VehicleController* vc = bi->car.get();
    struct Aid {
        const char* on;
        const char* off;
        const char* caption;
        void (button_ic::*onHandler)();
        void (button_ic::*offHandler)();
        Handle<GameObject>* onObj;
        Handle<GameObject>* offObj;
        bool active;
    };
    Aid aids[] = {
        {"TCSon", "TCSoff", TextKeys::car_tcs, &button_ic::TCSon, &button_ic::TCSoff, &p.TCSon, &p.TCSoff,
         !vc || vc->tractionControl},
        {"ABSon", "ABSoff", TextKeys::car_abs, &button_ic::ABSon, &button_ic::ABSoff, &p.ABSon, &p.ABSoff,
         !vc || vc->brakeAssist},
        {"ESPon", "ESPoff", TextKeys::car_esp, &button_ic::ESPon, &button_ic::ESPoff, &p.ESPon, &p.ESPoff,
         !vc || vc->steeringAssist},
    };
    // Hung from the top edge, clear of the horn even on a 21:9 screen's shorter canvas; with the
    // wheel on the right they move to the left, under the speed readout that holds that corner.
    // Each aid's two buttons share a place, one of them shown.
    const float top = mirrored ? -330.0f : -175.0f;
    GameObject* column = &Cluster(control, "Aids", true, 10, {mirrored ? 0.0f : 1.0f, 1.0f}, side(-15, top), {160, 260})->gameObject();
    for (const Aid& a : aids) {
        Button* on = AidButton(column, a.on, a.caption, false);
        Button* off = AidButton(column, a.off, a.caption, true);
        Swap(on, off, bi, a.onHandler);
        Swap(off, on, bi, a.offHandler);
        *a.onObj = H(&on->gameObject());
        *a.offObj = H(&off->gameObject());
        on->gameObject().SetActive(!a.active);
        off->gameObject().SetActive(a.active);
    }
}

// The speed and gear readout.
void Readout(const PanelParts& k) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    // Speed and gear under the lamps, clear of the wheel, the pedals and the mirror in every
    // layout, and large enough to read at a glance on a small screen: the number over its unit,
    // the gear beside the number.
    UiImage* dash = CreateImage(control, "SpeedReadout", {}, kGlass, Sprites::RoundedPanel());
    dash->GetComponent<RectTransform>()->Place({0, 1}, {20, -165}, {390, 152}, {0, 1});
    dash->type = ImageType::Sliced;
    dash->raycastTarget = false;
    auto* grid = dash->gameObject().AddComponent<GridContainer>();
    grid->spacing = 8;
    grid->rowSpacing = 0;
    grid->padding = {20, 2, 0, 0};
    grid->fillWidth = false;
    grid->fillHeight = true;
    auto* readout = dash->gameObject().AddComponent<SpeedReadout>();
    Text* speed = CreateText(&dash->gameObject(), "speedText", {}, "0", 96, TextAnchor::MiddleRight);
    Text* gear = CreateText(&dash->gameObject(), "gearText", {}, "D", 80);
    Text* unit = Caption(&dash->gameObject(), TextKeys::car_speed_unit, {}, 28);
    unit->alignment = TextAnchor::UpperRight;
    Want(&speed->gameObject(), {200, 0});
    Want(&gear->gameObject(), {160, 0});
    Want(&unit->gameObject(), {200, 0});
    unit->color = kDim;
    gear->color = kSignalLit;
    for (Text* t : {speed, unit, gear}) t->raycastTarget = false;
    readout->speedText = speed->HandleAs<Text>();
    readout->gearText = gear->HandleAs<Text>();
    readout->buttons = p.buttons;
    readout->car = bi->car;
}

// Pause, the lamps, the wipers, reset and the camera along the top.
void TopRow(const PanelParts& k) {
    InCarPanel& p = k.p;
    button_ic* bi = k.bi;
    GameObject* control = k.control;
    // Top row: pause and the lamps on the left, wipers, reset and camera on the right.
    GameObject* left = &Cluster(control, "TopLeft", false, 20, {0, 1}, {25, -20}, {520, 120})->gameObject();
    Button* pause = Slotted(left, "Pause", {120, 120});
    Icon(&pause->gameObject(), "Icon", PanelSprites::Pause(), {90, 90});
    OnClick(pause, bi, &button_ic::Pause);

    GameObject* lamps = &CreateBox(left, "Lamps", false, 10)->gameObject();
    auto signal = [&](const char* name, const char* litName, const Sprite& sprite, const Vec4& lit, void (button_ic::*fn)()) {
        Button* b = Slotted(lamps, name, {120, 120});
        Icon(&b->gameObject(), "Icon", sprite, {88, 88}, {0, 0}, kDim);
        UiImage* on = Icon(&b->gameObject(), litName, sprite, {88, 88}, {0, 0}, lit);
        on->gameObject().SetActive(false);
        OnClick(b, bi, fn);
        return std::pair{b, &on->gameObject()};
    };
    GameObject* slLit = signal("SignalLeft", "signalLeftImg", PanelSprites::ArrowLeft(), kSignalLit, &button_ic::SignalLeft).second;
    auto [sa, saLit] = signal("SignalAll", "signalAllImg", PanelSprites::Hazard(), kHazardLit, &button_ic::SignalAll);
    GameObject* srLit = signal("SignalRight", "signalRightImg", Sprites::Arrow(), kSignalLit, &button_ic::SignalRight).second;
    UiImage* glow = Icon(&sa->gameObject(), "signalAllInterior", PanelSprites::Ring(), {120, 120}, {0, 0}, kHazardLit);
    glow->gameObject().SetActive(false);
    p.signalLeftImg = bi->signalLeftImg = H(slLit);
    p.signalRightImg = bi->signalRightImg = H(srLit);
    p.signalAllImg = bi->signalAllImg = H(saLit);
    p.signalAllInterior = bi->signalAllInterior = H(&glow->gameObject());

    // The camera in the corner; the wipers' two buttons share a place, one of them shown.
    BoxContainer* right = Cluster(control, "TopRight", false, 10, {1, 1}, {-25, -20}, {380, 120});
    right->mainAlign = LayoutAlign::End;
    GameObject* r = &right->gameObject();
    Button* wiperOn = Slotted(r, "WiperOn", {120, 120});
    Icon(&wiperOn->gameObject(), "Icon", PanelSprites::Wiper(), {96, 96}, {0, 0}, kDim);
    Button* wiperOff = Slotted(r, "WiperOff", {120, 120}, kAidOn);
    Icon(&wiperOff->gameObject(), "Icon", PanelSprites::Wiper(), {96, 96});
    Button* reset = Slotted(r, "ResetCar", {120, 120});
    Icon(&reset->gameObject(), "Icon", PanelSprites::Reset(), {92, 92});
    OnClick(reset, bi, &button_ic::ResetCar);
    Button* cam = Slotted(r, "NextCam", {120, 120});
    Icon(&cam->gameObject(), "Icon", PanelSprites::Camera(), {96, 96});
    OnClick(cam, bi, &button_ic::NextCam);
    Swap(wiperOn, wiperOff, bi, &button_ic::WiperOn);
    Swap(wiperOff, wiperOn, bi, &button_ic::WiperOff);
    wiperOff->gameObject().SetActive(false);
}

}  // namespace

InCarPanel BuildInCarPanel(World& world, GameObject* canvas, GameObject* car, const InCarPanelHooks& hooks) {
    InCarPanel p;
    int scheme = static_cast<int>(button_ic::SchemeFor(Prefs::GetInt(Keys::control.name, Keys::control.def)));
    // The pedals sit on the side away from the wheel.
    bool mirrored = scheme == static_cast<int>(button_ic::Scheme::WheelRight);
    button_ic* bi = Handlers(world, canvas, car, hooks, p);
    GameObject* control = CreateUiObject(canvas, "Control", {});
    control->GetComponent<RectTransform>()->Stretch();
    p.control = bi->control = H(control);

    const PanelParts k{p, bi, control, mirrored, mirrored ? Vec2{0, 0} : Vec2{1, 0}};
    SteeringLayouts(k);
    Pedals(k);
    Selector(k);
    Lever(k, hooks);
    Aids(k);
    Readout(k);
    TopRow(k);

    auto* keys = bi->gameObject().AddComponent<keyboard_gamepad>();
    keys->buttons = p.buttons;
    p.keys = keys->HandleAs<keyboard_gamepad>();
    return p;
}

}  // namespace vd
