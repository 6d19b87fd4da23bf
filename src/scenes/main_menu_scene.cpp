/*
 * Builds the main menu: a car on a turntable behind a canvas of sliding panels, and a second
 * canvas for the buy and store dialogs. One controller object carries Menu, Reward_Free and the ad
 * component; the builders create widgets, bind their presses to those components and store handles
 * to the widgets in their fields. The car is built before the panels, so its part lists are
 * already in Menu when the garage screens are wired. Layout is left mostly to containers: Want
 * tells them each child's smallest size and its share of the spare room.
 */
#include "scenes/main_menu_scene.h"

#include <string>

#include "ads/ad_button_cilck.h"
#include "ads/reward_free.h"
#include "content/player_car.h"
#include "garage/car_dressing.h"
#include "garage/driver_instantiate.h"
#include "garage/garage_camera.h"
#include "levels/parking_sensors.h"
#include "localization/text_keys.h"
#include "localization/ui_localization.h"
#include "menu/coin_balance.h"
#include "menu/decorations.h"
#include "menu/fullscreen_toggle.h"
#include "menu/render_scale_toggle.h"
#include "menu/menu.h"
#include "menu/quit.h"
#include "scenes/garage_screens.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/idle_frames.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/utilities.h"
#include "localization/ui_kit.h"
#include "scenes/promotion_panels.h"

namespace vd {
namespace {

using namespace Palette;
// The menu's panels sit over the turning car: a little more see-through than a level's.
constexpr Vec4 kPanelColor{0.08f, 0.10f, 0.15f, 0.90f};

// The slide anchors sit one screen width apart; the canvas is 1920 units wide.
constexpr float kParkedX = 1920;

// Map prices in coins: the first map is the cheapest to open; the race map, which has no
// video, is priced highest as the one reward only coins can buy.
constexpr int kPriceFree = 5000;
constexpr int kPriceDrift = 8000;
constexpr int kPriceNight = 10000;
constexpr int kPriceStunt = 12000;
constexpr int kPriceRace = 15000;
// One store offer is made from each entry. BuildStorePanel loops over exactly three and puts the
// amount into the offer's object name, so keep the count in step and the amounts distinct.
constexpr int kStoreVideoCoins[] = {2000, 5000, 10000};


// The car stands on the turntable as its rider: a kinematic body follows its pose, so it takes
// the turntable's heading every frame.
class Turntable : public Component {
public:
    // A handle, so a car that is gone resolves to null and the turntable simply stops posing it.
    Handle<GameObject> rider;
    // The car's heading on the turntable at 0: side on to the camera, so a screen's angle of 90
    // shows the rear and -90 the front.
    float offset = 138;
    float top = 0.3f;  // the plinth's upper face, where the wheels stand

    // Runs in LateUpdate so that a turn made during the same frame's Update is already in the
    // heading. A turntable at 90 gives the car 90 + 138 = 228 degrees. The sum is not wrapped,
    // which does no harm to an angle. Without a VehicleController only the rotation is set and the
    // position stays as it was.
    void LateUpdate() override {
        GameObject* car = rider.get();
        if (!car) return;
        float heading = transform().eulerAngles().y + offset;
        if (auto* v = car->GetComponent<VehicleController>()) StandOnSuspension(*v, top, heading);
        else car->transform().SetEulerAngles({0, heading, 0});
    }
};

// A full-screen panel object, parked at x.
GameObject* SlidingPanel(GameObject* canvas, const std::string& name, float x, bool active) {
    GameObject* p = CreateUiObject(canvas, name, {});
    p->GetComponent<RectTransform>()->Stretch();
    // The offset is set after Stretch, so it has the last word on where the panel lies. At x =
    // 1920 the panel starts one whole canvas width to the right, outside the view.
    p->transform().SetLocalPosition({x, 0, 0});
    p->SetActive(active);
    return p;
}

UiImage* Backing(GameObject* parent, const std::string& name, const Box& box, const Vec4& color = kPanelColor) {
    // Sliced drawing keeps the rounded corners at their own size whatever the box measures, so one
    // sprite serves large panels and small boxes alike.
    UiImage* img = CreateImage(parent, name, box, color, Sprites::RoundedPanel());
    img->type = ImageType::Sliced;
    return img;
}

// Sets up the 3D half of the menu: light, floor, plinth, car and camera. It also copies the car's
// part lists and materials into Menu, which is how the garage gets hold of what it swaps and
// paints.
void BuildGarageCar(World& w, Menu* m) {
    auto& env = w.CreateObject("RenderSettings")->AddComponent<RenderSettings>()->environment;
    env.fog = FogMode::Off;
    env.ambientSky = {0.60f, 0.62f, 0.70f};
    // The camera stands about 10.4 units from the turntable's centre and the plinth's radius is
    // 3.2, so 20 takes in the whole display without spreading the shadow map over more.
    env.shadowDistance = 20;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({55, -30, 0});
    sun->AddComponent<Light>()->shadows = true;

    auto floorMat = Material::Make("MenuFloor", MaterialKind::Opaque, {0.20f, 0.21f, 0.25f, 1});
    auto plinthMat = Material::Make("MenuPlatform", MaterialKind::Opaque, {0.42f, 0.44f, 0.50f, 1});
    // Nothing lies under the floor for its shadow to fall on; drawing it into the shadow map
    // would cost more than the car and turntable together.
    w.CreateObject("floor")->AddComponent<MeshRenderer>(Mesh::Plane(40, 40), floorMat)->castShadows = false;

    GameObject* platform = w.CreateObject("platform");
    // A cylinder 0.3 high centred at 0.15 has its upper face at 0.3. Turntable::top holds the same
    // figure, and the car's starting height below is counted from it.
    platform->transform().SetPosition({0, 0.15f, 0});
    platform->AddComponent<MeshRenderer>(Mesh::Cylinder(3.2f, 0.3f, 40), plinthMat);

    // The heading of 138 equals Turntable::offset, so the car already faces the way the turntable
    // will hold it at angle 0.
    GameObject* car = MakePlayerCar(w, {0, 0.3f + 0.39f, 0}, 138);
    // A kinematic body is not moved by gravity or contacts, which would otherwise work against the
    // pose the turntable sets each frame.
    if (auto* body = car->GetComponent<Rigidbody>()) body->SetKinematic(true);
    platform->AddComponent<Turntable>()->rider = H(car);

    m->platform = H(platform);
    // Without parts the Menu fields below stay at their defaults and the rest of the scene is
    // still built.
    if (PlayerCarParts* parts = FindCarParts(car)) {
        m->allJants = parts->rims;
        m->spoyler = parts->spoilers;
        m->decal = parts->decals;
        m->detail = parts->details;
        m->detailon = parts->detailOns;
        m->egzoz = parts->exhausts;
        m->cover = parts->covers;
        m->neonMesh = parts->neon;
        m->mat = parts->bodyMaterial;
        m->mat3 = parts->glassMaterial;
        m->neon = parts->neonMaterial;
        m->plakaText = parts->plateBackText;
        m->wheelCol = parts->vehicle;
        // Every figure sits in the garage car, hidden but the chosen one, like the other
        // categories' alternatives.
        AddAllDrivers(*parts);
        // Taken after AddAllDrivers, so that the figures it puts into the car are in the list the
        // garage works with.
        m->driver = parts->drivers;
    }
    BuildGarageDecorations(w);

    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({7.4f, 3.1f, 6.6f});
    // The aim is worked out from where the camera stands, so the position has to be set first. The
    // target is a little above the floor, near the car's body.
    cam->transform().LookAt({0, 0.55f, 0});
    Camera* c = cam->AddComponent<Camera>();
    c->fieldOfView = 40;
    c->farClipPlane = 120;
    c->clearFlags = CameraClear::Color;
    c->backgroundColor = {0.10f, 0.13f, 0.22f, 1};
    auto* bg = cam->AddComponent<CamBackgraund>();
    // The first colour repeats the camera's clear colour set above; change the two together.
    bg->m_Colors = {{0.10f, 0.13f, 0.22f, 1}, {0.17f, 0.10f, 0.24f, 1}, {0.07f, 0.18f, 0.22f, 1}};
    bg->speed = 6;
}

// A button a container places, at least `min` and sharing the spare room by `stretch`.
Button* Placed(GameObject* parent, const std::string& handler, Vec2 min, const char* key, std::function<void()> run,
               const Vec4& color, float stretch = 0) {
    // The anchor and position in this box are placeholders, since the parent container decides
    // where the button goes. The size counts, and Want passes it on as the minimum.
    Button* b = CreateHandlerButton(parent, handler, {{0.5f, 0.5f}, {0, 0}, min}, key, std::move(run), color);
    Want(&b->gameObject(), min, stretch);
    return b;
}

// Turns an existing object into a container for its own children, where CreateBox adds a new child
// that is one. The container is returned for callers that set its alignment as well.
BoxContainer* Fill(GameObject* panel, bool vertical, float spacing, Margins padding) {
    auto* b = panel->AddComponent<BoxContainer>();
    b->vertical = vertical;
    b->spacing = spacing;
    b->padding = padding;
    return b;
}

void BuildMainPanel(GameObject* panel, Menu* m, AD_ButtonCilck* ads, Reward_Free* rf) {
    // Title along the top, the two button columns down the sides, Play in the middle of the foot.
    Fill(panel, true, 20, {40, 40, 35, 65});
    Text* title = CreateText(panel, "GameTitle", {}, "VELMORA DRIVE", 76, TextAnchor::MiddleLeft);
    title->color = kGold;
    Want(&title->gameObject(), {0, 110});
    GameObject* middle = &CreateBox(panel, "Columns", false, 40)->gameObject();
    // The stretch of 1 gives the columns all the height that the title and the foot leave over.
    Want(middle, {0, 0}, 1);

    // Each entry's function is copied into its button by Placed, so these lists may go out of
    // scope once the panel is built.
    struct Item {
        const char* handler;
        const char* key;
        std::function<void()> run;
        Vec4 color;
    };
    // The order in the list is the order from top to bottom. The second field is a text key, not
    // the text itself, so captions follow the chosen language.
    const Item left[] = {
        {"Garage", TextKeys::menu_garage, [m] { m->Garage(); }, kBlue},
        {"Settings", TextKeys::menu_settings, [m] { m->Settings(); }, kBlue},
        {"Rate", TextKeys::menu_rate, [m] { m->Rate(); }, kBlue},
        {"OriantationQuit", TextKeys::menu_quit, [m] { m->OriantationQuit(); }, kRed},
    };
    const Item right[] = {
        {"NetConnetcCheckGift", TextKeys::menu_gift, [rf] { rf->NetConnetcCheckGift(); }, kOrange},
        {"Store", TextKeys::menu_store,
         [rf, ads] {
             // The main canvas is hidden last, after the balance has been refreshed and the store
             // shown. The store lives on the other canvas and so stays visible; its Close button
             // undoes the last two steps.
             ads->ShowStoreYS();
             rf->UpdateMoneyText();
             if (GameObject* p = rf->storePanel.get()) p->SetActive(true);
             if (GameObject* c = rf->mainCanvas.get()) c->SetActive(false);
         },
         kOrange},
        {"Facebook", TextKeys::menu_follow_us, [m] { m->Facebook(); }, kGrey},
        {"Youtube", TextKeys::menu_videos, [m] { m->Youtube(); }, kGrey},
        {"More", TextKeys::menu_more_games, [m] { m->More(); }, kGrey},
    };
    // The count n is passed by hand and must match the list's length: a larger one would read past
    // its end, a smaller one would drop buttons. Five buttons of 110 with gaps of 20 need 630
    // units of height.
    auto column = [&](const char* name, const Item* items, int n) {
        // Both columns start level with each other, so the focus moves across them row by row.
        BoxContainer* c = CreateBox(middle, name, true, 20);
        for (int i = 0; i < n; ++i) Placed(&c->gameObject(), items[i].handler, {400, 110}, items[i].key, items[i].run, items[i].color);
    };
    column("LeftButtons", left, 4);
    // An empty object that takes the spare width, which pushes the two columns out to the sides.
    Want(CreateUiObject(middle, "Spacer", {}), {0, 0}, 1);
    column("RightButtons", right, 5);

    BoxContainer* foot = CreateBox(panel, "Foot", false, 0);
    foot->mainAlign = LayoutAlign::Center;
    Want(&foot->gameObject(), {0, 150});
    Button* play = Placed(&foot->gameObject(), "Play", {560, 150}, TextKeys::menu_play, [m] { m->Play(); }, kGreen);
    play->gameObject().AddComponent<PingPong>();
}

// A mode's button as data. `handler` names the button and, with "Card" added, the object around
// it; `launch` is the Menu method a press calls.
struct ModeCard {
    const char* handler;
    const char* nameKey;
    const char* descKey;
    void (Menu::*launch)();
};

// The lock over a free-roam card: its price, a buy button and, for the maps that have one, the
// video that opens it for this run.
struct MapEntry {
    // Must equal the card object's name from BuildModesPanel, the mode's handler followed by
    // "Card", because the card is looked up by it.
    const char* card;
    const char* nameKey;
    const char* lock;
    int price;
    const char* buyName;
    void (Reward_Free::*buy)();
    const char* videoName;  // nullptr: coins only
    void (Reward_Free::*video)();
    // Tells which Reward_Free field receives the finished lock, so a single loop can fill five
    // differently named handles.
    Handle<GameObject> Reward_Free::*lockField;
};

// Builds the lock and returns its object; the caller stores the handle. It has the card's own size
// of 340 by 400 and therefore covers the mode button completely.
GameObject* MapLock(GameObject* card, const MapEntry& e, Reward_Free* rf) {
    // The method pointers are copied out because the button functions outlive the entry, which
    // sits in an array local to BuildModesPanel. Capturing `e` by reference would leave them with
    // a dangling reference.
    auto buy = e.buy;
    auto video = e.video;
    UiImage* lock = Backing(card, e.lock, {{0.5f, 0.5f}, {0, 0}, {340, 400}}, {0.03f, 0.04f, 0.07f, 1});
    GameObject* o = &lock->gameObject();
    CreateLabel(o, "Name", {{0.5f, 1}, {0, -45}, {320, 60}}, e.nameKey, 38);
    Text* locked = CreateLabel(o, "LockedLabel", {{0.5f, 1}, {0, -98}, {320, 50}}, TextKeys::common_locked, 32);
    locked->color = kGold;
    CreateText(o, "Price", {{0.5f, 1}, {0, -150}, {320, 56}}, Utilities::FormatN0(e.price), 44);
    // Both buttons are 84 high and placed by their middle. With a video, Buy spans 108 to 192
    // above the lower edge and the video button 13 to 97, which leaves a gap of 11. Alone, Buy
    // moves down to 80.
    float y = e.videoName ? 150 : 80;
    CreateHandlerButton(o, e.buyName, {{0.5f, 0}, {0, y}, {300, 84}}, TextKeys::common_buy, [rf, buy] { (rf->*buy)(); }, kGreen);
    if (e.videoName) {
        CreateHandlerButton(o, e.videoName, {{0.5f, 0}, {0, 55}, {300, 84}}, TextKeys::common_watch_video,
                            [rf, video] { (rf->*video)(); }, kOrange);
    }
    return o;
}

void BuildModesPanel(GameObject* panel, Menu* m, Reward_Free* rf) {
    Fill(panel, true, 30, {40, 40, 35, 40});
    PanelHead(panel, "Modes_back", TextKeys::modes_title, [m] { m->Modes_back(); });
    auto* grid = CreateUiObject(panel, "Cards", {})->AddComponent<GridContainer>();
    // Ten cards in five columns make two rows: the modes that are open from the start above, the
    // five maps with a lock below.
    grid->columns = 5;
    grid->spacing = 40;
    grid->fillWidth = false;
    grid->mainAlign = LayoutAlign::Center;
    grid->crossAlign = LayoutAlign::Center;
    Want(&grid->gameObject(), {0, 0}, 1);

    const ModeCard cards[] = {
        {"Parking", TextKeys::modes_parking, TextKeys::modes_parking_desc, &Menu::Parking},
        {"Career", TextKeys::modes_career, TextKeys::modes_career_desc, &Menu::Career},
        {"Checkpoint", TextKeys::modes_checkpoint, TextKeys::modes_checkpoint_desc, &Menu::Checkpoint},
        {"Lap", TextKeys::modes_lap, TextKeys::modes_lap_desc, &Menu::Lap},
        {"Ramp", TextKeys::modes_ramp, TextKeys::modes_ramp_desc, &Menu::Ramp},
        {"Free", TextKeys::modes_free, TextKeys::modes_free_desc, &Menu::Free},
        {"Drift_Mode", TextKeys::modes_drift, TextKeys::modes_drift_desc, &Menu::Drift_Mode},
        {"Night_Mode", TextKeys::modes_night, TextKeys::modes_night_desc, &Menu::Night_Mode},
        {"Stunt_Mode", TextKeys::modes_stunt, TextKeys::modes_stunt_desc, &Menu::Stunt_Mode},
        {"Race_Mode", TextKeys::modes_race, TextKeys::modes_race_desc, &Menu::Race_Mode},
    };
    // The bound is the number of entries in `cards`. The colour switch at index 5 sets the
    // lockable maps apart, so the order of the list matters as well as its length.
    for (int i = 0; i < 10; ++i) {
        const ModeCard& c = cards[i];
        // The card holds its button and, over it, the lock: the lock catches the taps.
        GameObject* card = CreateUiObject(&grid->gameObject(), std::string(c.handler) + "Card", {});
        Want(card, {340, 400});
        // The caption is empty because the button becomes a container below and gets the mode's
        // name and description as two separate texts.
        Button* b = CreateButton(card, c.handler, {{0.5f, 0.5f}, {0, 0}, {340, 400}}, "",
                                 i < 5 ? Vec4{0.16f, 0.36f, 0.70f, 1} : Vec4{0.45f, 0.22f, 0.62f, 1});
        // A copy, for the same reason as in MapLock: `cards` is gone by the time anyone presses
        // the button.
        auto launch = c.launch;
        b->onClick.AddListener(b, [m, launch] { (m->*launch)(); });
        Fill(&b->gameObject(), true, 10, {20, 20, 30, 30});
        Want(&CreateLabel(&b->gameObject(), "Name", {}, c.nameKey, 38)->gameObject(), {0, 90});
        Text* desc = CreateLabel(&b->gameObject(), "Description", {}, c.descKey, 30);
        desc->color = {0.88f, 0.90f, 0.95f, 1};
        // The name keeps its 90 units and the description takes whatever height is left on the
        // card.
        Want(&desc->gameObject(), {0, 0}, 1);
    }

    using R = Reward_Free;
    // Each row ties a card to its lock, price and methods. The race map has nullptr for both video
    // fields, and MapLock tests the name before it uses the method.
    const MapEntry maps[] = {
        {"FreeCard", TextKeys::modes_free, "Lock_free", kPriceFree, "MapBuyFree", &R::MapBuyFree, "NetConnetcCheckFree", &R::NetConnetcCheckFree,
         &R::Lock_free},
        {"Drift_ModeCard", TextKeys::modes_drift, "Lock_drift", kPriceDrift, "MapBuyDrift", &R::MapBuyDrift, "NetConnetcCheckDrift",
         &R::NetConnetcCheckDrift, &R::Lock_drift},
        {"Night_ModeCard", TextKeys::modes_night, "Lock_night", kPriceNight, "MapBuyNight", &R::MapBuyNight, "NetConnetcCheckNight",
         &R::NetConnetcCheckNight, &R::Lock_night},
        {"Stunt_ModeCard", TextKeys::modes_stunt, "Lock_stunt", kPriceStunt, "MapBuyStunt", &R::MapBuyStunt, "NetConnetcCheckStunt",
         &R::NetConnetcCheckStunt, &R::Lock_stunt},
        {"Race_ModeCard", TextKeys::modes_race, "Lock_race", kPriceRace, "MapBuyRace", &R::MapBuyRace, nullptr, nullptr, &R::Lock_race},
    };
    for (const MapEntry& e : maps) {
        // The result of Find is used at once, without a test, so an entry whose name matches no
        // card would crash here. The cards therefore have to be built before this loop.
        GameObject* card = &grid->transform().Find(e.card)->gameObject();
        // The lock is added to the card after the button and so lies on top of it.
        rf->*(e.lockField) = H(MapLock(card, e, rf));
    }
    // Reward_Free gets the same constants that the locks display, so the price shown and the price
    // it works with cannot drift apart.
    rf->priceFree = kPriceFree;
    rf->priceDrift = kPriceDrift;
    rf->priceNight = kPriceNight;
    rf->priceStunt = kPriceStunt;
    rf->priceRace = kPriceRace;
}

void BuildGaragePanel(GameObject* canvas, GameObject* panel, Menu* m) {
    Fill(panel, true, 20, {40, 40, 35, 40});
    PanelHead(panel, "Garage_back", TextKeys::garage_title, [m] { m->Garage_back(); });
    // The garage needs both objects: its panel for the category buttons and the canvas for the
    // screens that lie outside the panel.
    BuildGarageScreens(canvas, panel, m);
}

// A settings row: its label in a column of its own width, then what it sets.
GameObject* SettingRow(GameObject* column, const std::string& name, const char* key) {
    // The row is named after its label, for example "VolumeLabelRow" for "VolumeLabel".
    GameObject* row = &CreateBox(column, name + "Row", false, 40)->gameObject();
    Want(row, {0, 110});
    // The fixed 400 units make the controls of all rows begin at the same x, however long the
    // translated label is.
    Want(&CreateLabel(row, name, {}, key, 38, TextAnchor::MiddleLeft)->gameObject(), {400, 70});
    return row;
}

// A square box with a tick mark that shows while its setting is on.
Button* TickBox(GameObject* row, const std::string& name, const std::string& tickName) {
    // Only the box is returned. Callers find the tick by `tickName` among the box's children and
    // hand it to the component that shows and hides it.
    Button* box = CreateButton(row, name, {{0.5f, 0.5f}, {0, 0}, {96, 96}}, "", {0.92f, 0.93f, 0.96f, 1});
    Want(&box->gameObject(), {96, 96}, 0, false);
    UiImage* tick = CreateImage(&box->gameObject(), tickName, {{0.5f, 0.5f}, {0, 0}, {72, 72}}, kGreen, Sprites::CheckMark());
    // Without this the tick would catch the pointer over the middle of the box.
    tick->raycastTarget = false;
    return box;
}

void BuildSettingsPanel(GameObject* panel, Menu* m) {
    // Grown downwards for the 3D view's row, so the rows above keep their places.
    GameObject* back = &Backing(panel, "SettingsBacking", {{0.5f, 0.5f}, {0, -80}, {1640, 900}})->gameObject();
    // The height adds up as follows: head 100, steering 170, four rows of 110, five gaps of 10 and
    // padding of 70 make 830 of the 900 units. One more row of 110 would not fit without a taller
    // backing.
    Fill(back, true, 10, {60, 60, 30, 40});
    GameObject* head = &CreateBox(back, "Head", false, 30)->gameObject();
    Want(head, {0, 100});
    Placed(head, "Settings_back", {240, 96}, TextKeys::common_back, [m] { m->Settings_back(); }, kGrey);
    Want(&CreateLabel(head, "Title", {}, TextKeys::settings_title, 68)->gameObject(), {0, 100}, 1);
    // An empty object as wide as the Back button, which keeps the title in the middle of the head.
    Want(CreateUiObject(head, "Balance", {}), {240, 0});

    // The four scheme boxes keep fixed places in their group: the selection mark moves onto a
    // box's place as soon as the menu starts.
    GameObject* steering = SettingRow(back, "SteeringLabel", TextKeys::settings_steering);
    // Raises the 110 that SettingRow asked for, since the scheme boxes with their mark are 158
    // high.
    Want(steering, {0, 170});
    GameObject* boxes = CreateUiObject(steering, "SteeringBoxes", {});
    Want(boxes, {1080, 170}, 0, false);
    // Made before the boxes, so it lies behind them and shows as a gold rim: 268 by 158 against
    // 250 by 140 leaves 9 units on each side. It starts on the first box.
    UiImage* mark = Backing(boxes, "kutu_", {{0.5f, 0.5f}, {-405, 0}, {268, 158}}, kGold);
    mark->raycastTarget = false;
    m->kutu_ = H(&mark->gameObject());
    struct Scheme {
        const char* handler;
        const char* key;
        void (Menu::*choose)();
    };
    // The position in this list is also the index into Menu::kutu, so reordering the entries
    // changes which box each index means.
    const Scheme schemes[] = {
        {"SteeringLeft", TextKeys::settings_wheel_left, &Menu::SteeringLeft},
        {"SteeringRight", TextKeys::settings_wheel_right, &Menu::SteeringRight},
        {"Ok", TextKeys::settings_arrows, &Menu::Ok},
        {"Tilt", TextKeys::settings_tilt, &Menu::Tilt},
    };
    for (int i = 0; i < 4; ++i) {
        auto choose = schemes[i].choose;
        // Places run from -405 in steps of 270: -405, -135, 135 and 405. The boxes are 250 wide,
        // so 20 units stay free between neighbours, enough for the mark's rim.
        Button* b = CreateHandlerButton(boxes, schemes[i].handler, {{0.5f, 0.5f}, {-405.0f + i * 270.0f, 0}, {250, 140}},
                                        schemes[i].key, [m, choose] { (m->*choose)(); }, kBlue);
        // Two-word schemes ("Direksiyon sağda") take two lines in a box.
        if (Transform* caption = b->transform().Find("Text")) caption->gameObject().GetComponent<Text>()->fontSize = 34;
        m->kutu[static_cast<std::size_t>(i)] = b->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    }

    GameObject* volumeRow = SettingRow(back, "VolumeLabel", TextKeys::settings_volume);
    Slider* volume = CreateSlider(volumeRow, "sound", {{0.5f, 0.5f}, {0, 0}, {900, 56}}, 0, 1, 0.5f);
    Want(&volume->gameObject(), {600, 56}, 1, false);
    // The new value is not passed on; Slider_sound takes no argument, and Menu has the slider
    // itself through the `sound` handle stored below.
    volume->onValueChanged.AddListener(m, [m](float) { m->Slider_sound(); });
    m->sound = volume->HandleAs<Slider>();

    // The parking sensors share the language's row.
    GameObject* languageRow = SettingRow(back, "LanguageLabel", TextKeys::settings_language);
    Button* language = Placed(languageRow, "ChangeLanguage", {380, 96}, TextKeys::settings_language_current,
                              [m] { m->ChangeLanguage(); }, kBlue);
    Want(&language->gameObject(), {380, 96}, 0, false);
    // The empty stretch object takes the spare width and pushes the sensors' label and box to the
    // right end of the row.
    Want(CreateUiObject(languageRow, "Gap", {}), {0, 0}, 1);
    Want(&CreateLabel(languageRow, "ParkingSensorsLabel", {}, TextKeys::settings_parking_sensors, 38, TextAnchor::MiddleRight)
              ->gameObject(),
         {300, 70});
    // The switch sits on the backing, not on its box. The box only calls it, and the tick reaches
    // it through a handle.
    auto* sensors = back->AddComponent<ParkingSensorsSwitch>();
    Button* sensorsBox = TickBox(languageRow, "ParkingSensors", "sensorsTick");
    sensorsBox->onClick.AddListener(sensors, &ParkingSensorsSwitch::ParkingSensors);
    sensors->tick = H(&sensorsBox->transform().Find("sensorsTick")->gameObject());

    // Fullscreen shares the gearbox's row.
    GameObject* gearRow = SettingRow(back, "GearLabel", TextKeys::settings_manual_gearbox);
    Button* gear = TickBox(gearRow, "ManuelGear", "gearTick");
    gear->onClick.AddListener(m, [m] { m->ManuelGear(); });
    GameObject* tick = &gear->transform().Find("gearTick")->gameObject();
    // Hidden from the start, so no tick shows until Menu turns it on through the gearTick handle.
    tick->SetActive(false);
    m->gearTick = H(tick);
    Want(CreateUiObject(gearRow, "Gap", {}), {0, 0}, 1);
    Want(&CreateLabel(gearRow, "FullscreenLabel", {}, TextKeys::settings_fullscreen, 38, TextAnchor::MiddleRight)->gameObject(),
         {300, 70});
    auto* fullscreen = back->AddComponent<FullscreenToggle>();
    Button* fsBox = TickBox(gearRow, "Fullscreen", "fullscreenTick");
    fsBox->onClick.AddListener(fullscreen, &FullscreenToggle::Fullscreen);
    fullscreen->tick = H(&fsBox->transform().Find("fullscreenTick")->gameObject());

    GameObject* renderRow = SettingRow(back, "RenderLabel", TextKeys::settings_render);
    auto* renderScale = back->AddComponent<RenderScaleToggle>();
    Button* rs = Placed(renderRow, "RenderScale", {380, 96}, TextKeys::settings_render_auto,
                        [renderScale] { renderScale->RenderScale(); }, kBlue);
    Want(&rs->gameObject(), {380, 96}, 0, false);
    // The toggle gets the caption's localization component instead of the plain text, so it can
    // change which key is shown. Both lookups are used untested: the button must keep a child
    // named "Text" that carries a UILocalization.
    renderScale->caption = rs->transform().Find("Text")->gameObject().GetComponent<UILocalization>()->HandleAs<UILocalization>();
}

// A small panel: a column of title, its words and a row of answers.
GameObject* Dialog(GameObject* panel, const std::string& name, Vec2 size, const char* titleKey) {
    // Returns the backing so that callers can add their own rows under the title. The dialog lies
    // on a sliding panel and moves in and out with it.
    GameObject* back = &Backing(panel, name, {{0.5f, 0.5f}, {0, 0}, size})->gameObject();
    Fill(back, true, 20, {50, 50, 50, 60});
    Want(&CreateLabel(back, "Title", {}, titleKey, 64)->gameObject(), {0, 100});
    return back;
}

// Call this last in a dialog. The stretching spacer takes the free height and presses the answers
// to the foot: the quit dialog has 460 - 110 = 350 inside, and its title, answers and two gaps use
// 250, so the spacer gets 100.
GameObject* Answers(GameObject* column) {
    Want(CreateUiObject(column, "Spacer", {}), {0, 0}, 1);
    BoxContainer* row = CreateBox(column, "Answers", false, 80);
    row->mainAlign = LayoutAlign::Center;
    Want(&row->gameObject(), {0, 110});
    return &row->gameObject();
}

void BuildRatePanel(GameObject* panel, Menu* m) {
    GameObject* back = Dialog(panel, "RateBacking", {1200, 620}, TextKeys::rate_title);
    Want(&CreateLabel(back, "RateText", {}, TextKeys::rate_text, 40)->gameObject(), {0, 180});
    GameObject* row = Answers(back);
    // The answer that leaves things as they are stands on the left, here and in the quit dialog.
    Placed(row, "Rate_back", {340, 110}, TextKeys::rate_later, [m] { m->Rate_back(); }, kGrey);
    Placed(row, "Ratestar", {400, 110}, TextKeys::rate_now, [m] { m->Ratestar(); }, kGreen);
}

void BuildConfirmationPanel(GameObject* panel, Menu* m, AD_ButtonCilck* ads) {
    GameObject* back = Dialog(panel, "ConfirmationBacking", {1000, 460}, TextKeys::quit_title);
    GameObject* row = Answers(back);
    Placed(row, "NoSelect", {320, 110}, TextKeys::quit_no, [m] { m->NoSelect(); }, kGrey);
    // One press makes two calls in this order, the ad component's first and Menu::Quit last.
    Placed(row, "Quit", {320, 110}, TextKeys::quit_yes, [m, ads] { ads->ShowQuitYS(); m->Quit(); }, kRed);
}

// A coin and a figure beside it, the pair centred in its row.
Text* CoinFigure(GameObject* row, const std::string& name, float coinSize, int fontSize) {
    UiImage* coin = CreateImage(row, "CoinIcon", {}, kGold, Sprites::Circle());
    coin->raycastTarget = false;
    // A square that is kept at its own size, so the circle is not pulled out of shape by the row.
    Want(&coin->gameObject(), Vec2(coinSize), 0, false);
    Text* figure = CreateText(row, name, {}, "", fontSize, TextAnchor::MiddleLeft);
    // The height follows the font: 64 gives 89.6 units. The minimum width is 0 because the text is
    // still empty here and gets its figure later.
    Want(&figure->gameObject(), {0, fontSize * 1.4f});
    return figure;
}

GameObject* BuildBuyPanel(GameObject* canvas, Menu* m) {
    GameObject* shade = CreateModalPanel(canvas, "buyPanel", {1000, 520}, kPanelColor);
    // CreateModalPanel returns the full-screen backdrop, while the content belongs in its child
    // "Panel". Showing or hiding the backdrop that this function returns takes the whole dialog
    // along.
    GameObject* p = &shade->transform().Find("Panel")->gameObject();
    Fill(p, true, 10, {50, 50, 50, 105});
    Want(&CreateLabel(p, "Title", {}, TextKeys::garage_buy_title, 60)->gameObject(), {0, 100});
    // This spacer and the one after the price have equal stretch, so they split the spare height
    // and hold the price midway between title and answers.
    Want(CreateUiObject(p, "Spacer", {}), {0, 0}, 1);
    BoxContainer* priceRow = CreateBox(p, "PriceRow", false, 20);
    priceRow->mainAlign = LayoutAlign::Center;
    Text* price = CoinFigure(&priceRow->gameObject(), "buyPrice", 64, 64);
    price->color = kGold;
    // Menu fills in the price through this handle; the text is created empty.
    m->buyPrice = price->HandleAs<Text>();
    Want(CreateUiObject(p, "Spacer", {}), {0, 0}, 1);
    // Confirm first, cancel second in the panel's order (the garage attaches their actions when
    // it opens the panel), cancel on the left on screen.
    BoxContainer* answers = CreateBox(p, "Answers", false, 80);
    answers->mainAlign = LayoutAlign::Center;
    answers->reverse = true;
    Want(&answers->gameObject(), {0, 110});
    Placed(&answers->gameObject(), "BuyYes", {320, 110}, TextKeys::common_buy, {}, kGreen);
    Placed(&answers->gameObject(), "BuyNo", {320, 110}, TextKeys::common_cancel, {}, kGrey);
    return shade;
}

GameObject* BuildStorePanel(GameObject* canvas, Reward_Free* rf) {
    GameObject* shade = CreateModalPanel(canvas, "storePanel", {1400, 760}, kPanelColor);
    GameObject* p = &shade->transform().Find("Panel")->gameObject();
    Fill(p, true, 20, {50, 50, 40, 50});
    // The title between the balance and a room as wide, so it stays in the middle; the balance
    // is in view while the store hides the main canvas and its coin box.
    GameObject* head = &CreateBox(p, "Head", false, 20)->gameObject();
    Want(head, {0, 100});
    Want(CreateUiObject(head, "Room", {}), {320, 0});
    Want(&CreateLabel(head, "Title", {}, TextKeys::store_title, 64)->gameObject(), {0, 100}, 1);
    UiImage* balance = Backing(head, "StoreCoinBox", {}, {0, 0, 0, 0.45f});
    Want(&balance->gameObject(), {320, 84}, 0, false);
    // The box is a row of its own: the coin keeps 52 units at the left, and the figure stretches
    // over the rest and is aligned to the right edge.
    BoxContainer* balanceRow = balance->gameObject().AddComponent<BoxContainer>();
    balanceRow->spacing = 10;
    balanceRow->padding = {20, 25, 0, 0};
    Text* money = CoinFigure(&balance->gameObject(), "storeMoneyText", 52, 44);
    money->alignment = TextAnchor::MiddleRight;
    Want(&money->gameObject(), {0, 70}, 1, false);
    rf->storeMoneyText = money->HandleAs<Text>();
    // The component sits on the backdrop and shares the label handle with Reward_Free, so both
    // write to the same text.
    shade->AddComponent<CoinBalance>()->label = rf->storeMoneyText;
    Want(&CreateLabel(p, "Hint", {}, TextKeys::store_hint, 38)->gameObject(), {0, 80});

    BoxContainer* offers = CreateBox(p, "Offers", false, 40);
    offers->mainAlign = LayoutAlign::Center;
    // Three offers of 380 with two gaps of 40 take 1220 of the 1300 units inside the padding, and
    // the row centres them.
    for (int i = 0; i < 3; ++i) {
        // Captured by value below, so each button keeps its own amount after the loop has moved
        // on.
        int coins = kStoreVideoCoins[i];
        GameObject* offer = &Backing(&offers->gameObject(), "coins" + std::to_string(coins), {}, {0.16f, 0.19f, 0.27f, 1})->gameObject();
        Want(offer, {380, 300});
        BoxContainer* column = Fill(offer, true, 0, {30, 30, 35, 22});
        column->crossAlign = LayoutAlign::Center;
        Text* amount = CreateText(offer, "Amount", {}, "+" + Utilities::FormatN0(coins), 60);
        amount->color = kGold;
        Want(&amount->gameObject(), {0, 90});
        // Pushes the video button to the foot of the offer, away from the amount.
        Want(CreateUiObject(offer, "Spacer", {}), {0, 0}, 1);
        Button* watch = Placed(offer, "OnClickStoreVideo", {320, 96}, TextKeys::common_watch_video,
                               [rf, coins] { rf->OnClickStoreVideo(coins); }, kOrange);
        Want(&watch->gameObject(), {320, 96}, 0, false);
    }
    Want(CreateUiObject(p, "Spacer", {}), {0, 0}, 1);
    BoxContainer* foot = CreateBox(p, "Foot", false, 0);
    foot->mainAlign = LayoutAlign::Center;
    Want(&foot->gameObject(), {0, 100});
    Placed(&foot->gameObject(), "Store_back", {320, 100}, TextKeys::common_close,
           [rf] {
               // Both handles are looked up at the moment of the press. The main canvas has to
               // come back here, because opening the store switched it off and nothing on the
               // store panel would lead back to the menu.
               if (GameObject* s = rf->storePanel.get()) s->SetActive(false);
               if (GameObject* c = rf->mainCanvas.get()) c->SetActive(true);
           },
           kGrey);
    return shade;
}

}  // namespace

// The order of the steps matters: the controller's components come first because all builders take
// pointers to them, then the car, then the canvas with its panels, and the dialogs on their own
// canvas at the end.
void BuildMainMenuScene(World& w) {
    GameObject* controller = w.CreateObject("Menu");
    Menu* m = controller->AddComponent<Menu>();
    auto* ads = controller->AddComponent<AD_ButtonCilck>();
    auto* rf = controller->AddComponent<Reward_Free>();
    controller->AddComponent<Quit>();
    // The turntable, the coins and the wheel stands keep moving, slowly enough for fewer frames
    // once nobody is at the controls.
    controller->AddComponent<IdleFrames>();

    BuildGarageCar(w, m);

    GameObject* canvas = CreateCanvas(w, "mainCanvas");
    m->mainCanvas = H(canvas);
    // Menu and Reward_Free both get the main canvas; the store's buttons switch it through
    // Reward_Free's handle.
    rf->mainCanvas = H(canvas);
    for (int i = 0; i < 3; ++i) {
        GameObject* anchor = CreateUiObject(canvas, "konum" + std::to_string(i), {});
        // The three anchors land at -1920, 0 and 1920: left of the screen, on it and right of it.
        // The middle one, index 1, is where a panel is in full view.
        anchor->transform().SetLocalPosition({(i - 1) * kParkedX, 0, 0});
        m->konum[static_cast<std::size_t>(i)] = anchor->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    }

    // Only the main panel starts in view and active. The others wait inactive on the same x as the
    // right-hand anchor.
    GameObject* ana = SlidingPanel(canvas, "ana_menu", 0, true);
    GameObject* modes = SlidingPanel(canvas, "modes", kParkedX, false);
    GameObject* garage = SlidingPanel(canvas, "garage", kParkedX, false);
    GameObject* settings = SlidingPanel(canvas, "settings", kParkedX, false);
    GameObject* rate = SlidingPanel(canvas, "rate", kParkedX, false);
    GameObject* confirmation = SlidingPanel(canvas, "confirmation", kParkedX, false);
    m->ana_menu = H(ana);
    m->modes = H(modes);
    m->garage = H(garage);
    m->settings = H(settings);
    m->rate = H(rate);
    m->confirmation = H(confirmation);
    BuildMainPanel(ana, m, ads, rf);
    BuildModesPanel(modes, m, rf);
    BuildGaragePanel(canvas, garage, m);
    // The decal and detail screens turn the car end-on to the camera; the camera steps round to
    // the flank the parts sit on.
    if (GameObject* cam = w.FindPath("Main Camera")) {
        // Added only now, although the camera was built with the car: the views refer to Menu's
        // button handles, which are read here after BuildGaragePanel has handed Menu to the garage
        // screens.
        auto* swing = cam->AddComponent<GarageCamera>();
        swing->views = {{m->Decal_btn, -80}, {m->Detail_btn, 90}, {m->Detailon_btn, 90}};
    }
    BuildSettingsPanel(settings, m);
    BuildRatePanel(rate, m);
    BuildConfirmationPanel(confirmation, m, ads);

    // The coin balance stays in view on every panel.
    UiImage* coinBox = Backing(canvas, "CoinBox", {{1, 1}, {-230, -80}, {380, 96}}, {0, 0, 0, 0.55f});
    UiImage* coin = CreateImage(&coinBox->gameObject(), "CoinIcon", {{0, 0.5f}, {50, 0}, {60, 60}}, kGold, Sprites::Circle());
    coin->raycastTarget = false;
    Text* money = CreateText(&coinBox->gameObject(), "moneyText", {{0.5f, 0.5f}, {30, 0}, {280, 80}}, "", 50,
                             TextAnchor::MiddleRight);
    m->moneyText = money->HandleAs<Text>();
    // Both components write the balance to this one text.
    rf->moneyText = m->moneyText;

    // The last child of the main canvas, so that it covers the panels and the coin box when it is
    // shown.
    m->loading = H(CreateLoadingOverlay(canvas));

    // The buy and store panels stand over a hidden main canvas, so they have a canvas of their own.
    GameObject* over = CreateCanvas(w, "PanelsCanvas", 10);
    // Both dialogs start hidden, as CreateModalPanel leaves them.
    m->buyPanel = H(BuildBuyPanel(over, m));
    m->storePanel = H(BuildStorePanel(over, rf));
    // The same handle in both components, so either of them can open or close the one store panel.
    rf->storePanel = m->storePanel;

    BuildPromotionPanels(controller, over, ana);
}

}  // namespace vd
