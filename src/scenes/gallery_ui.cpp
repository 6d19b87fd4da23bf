/*
 * Lays out one canvas of widgets at fixed places and connects them to a GalleryUiControl on that
 * canvas, which turns their events into text. BuildGalleryUi creates the control first, then
 * stores the readouts and the slider in its fields as it makes them. Buttons, slider, toggle and
 * input field report through listeners, while the drag pad is polled in Update and the wheel is
 * redrawn in OnGUI from the slider's value. SetGalleryMirror comes after the build, as it finds
 * the raw image by its path.
 */
#include "scenes/gallery_ui.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/ad_button_cilck.h"
#include "ads/ad_maker.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace vd {
namespace {

// Positions are offsets from the anchor with y growing upwards, so places below the top edge have
// a negative y, and those left of the right edge a negative x.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};

// 0.5 becomes "0.50", the same form as the text the slider's readout starts with.
std::string TwoDecimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

// Both the Play button and the disabled one are wired here, so a press that got through the
// disabled button would show in the count.
void GalleryUiControl::Play() {
    ++clicks;
    clickText->SetText("Clicks: " + std::to_string(clicks));
}

void GalleryUiControl::Gaz() { pedalText->SetText("Pedal: down"); }
void GalleryUiControl::Gaz_Cek() { pedalText->SetText("Pedal: up"); }

// DragArea keeps its own count and last movement, so this reads them and rewrites the text on each
// update. Without the pad or the readout it does nothing.
void GalleryUiControl::Update() {
    auto* drag = GameObject::Find("DragPad") ? GameObject::Find("DragPad")->GetComponent<DragArea>() : nullptr;
    if (!drag || !dragText) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Drags: %d last: %.0f %.0f", drag->dragCount, static_cast<double>(drag->lastDelta.x),
                  static_cast<double>(drag->lastDelta.y));
    dragText->SetText(buf);
}

void GalleryUiControl::OnGUI() {
    // The wheel turns with the slider: -180 to 180 degrees, like the in-car wheel drawn by hand.
    float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    // The smaller of the two limits keeps the wheel square and on screen: 1920 by 1080 gives 268.8
    // from the width, 2400 by 1080 gives 270 from the height.
    float side = std::min(w * 0.14f, h * 0.25f);
    GuiRect rect{w * 0.345f, h * 0.3f, side, side};
    // The slider's middle is straight ahead: 0.5 gives 0 degrees, 0.75 gives 90, and a missing
    // slider also gives 0.
    float angle = wheelSlider ? (wheelSlider->normalizedValue() - 0.5f) * 360.0f : 0.0f;
    GUI::DrawTextureRotated(rect, Sprites::SteeringWheel(), angle, rect.center(), {0.9f, 0.9f, 0.95f, 1});
}

void BuildGalleryUi(World& world) {
    GameObject* canvas = CreateCanvas(world, "GalleryUi");
    auto* control = canvas->AddComponent<GalleryUiControl>();
    // Created before the other widgets so that they draw over it, and closed to raycasts so that
    // it takes no presses. BuildGalleryScene finds it by this name to fade it.
    UiImage* backdrop = CreateImage(canvas, "Backdrop", {}, {0.08f, 0.09f, 0.12f, 1});
    backdrop->GetComponent<RectTransform>()->Stretch();
    backdrop->raycastTarget = false;

    CreateText(canvas, "Title", {kTopLeft, {960, -50}, {1800, 70}}, "Velmora Drive interface gallery", 48);

    // Left column: the controls and what they report.
    Button* play = CreateButton(canvas, "Play", {kTopLeft, {200, -160}, {300, 90}}, "Play");
    play->onClick.AddListener(control, &GalleryUiControl::Play);
    control->clickText = CreateText(canvas, "ClickCount", {kTopLeft, {560, -160}, {380, 60}}, "Clicks: 0", 32, TextAnchor::MiddleLeft);

    Button* disabled = CreateButton(canvas, "Disabled", {kTopLeft, {200, -270}, {300, 90}}, "Disabled");
    disabled->interactable = false;
    disabled->onClick.AddListener(control, &GalleryUiControl::Play);

    UiImage* pedal = CreateImage(canvas, "Gaz", {kTopLeft, {110, -420}, {110, 165}}, {0.85f, 0.85f, 0.9f, 1}, Sprites::Pedal());
    // A pedal matters while it is held, so it listens to press and release separately instead of
    // to a finished click.
    auto* gaz = pedal->gameObject().AddComponent<Button>();
    gaz->onPress.AddListener(control, &GalleryUiControl::Gaz);
    gaz->onRelease.AddListener(control, &GalleryUiControl::Gaz_Cek);
    control->pedalText = CreateText(canvas, "PedalState", {kTopLeft, {380, -420}, {300, 60}}, "Pedal: up", 32, TextAnchor::MiddleLeft);

    Slider* volume = CreateSlider(canvas, "Volume", {kTopLeft, {290, -570}, {480, 60}}, 0, 1, 0.5f);
    control->wheelSlider = volume;
    // The listener is added after the slider exists, so the starting value is not reported and
    // "0.50" has to match the 0.5 above by hand. The toggle's "off" follows the same rule.
    control->sliderText = CreateText(canvas, "SliderValue", {kTopLeft, {640, -570}, {180, 60}}, "0.50", 32, TextAnchor::MiddleLeft);
    volume->onValueChanged.AddListener(control, [control](float v) { control->sliderText->SetText(TwoDecimals(v)); });

    Toggle* manual = CreateToggle(canvas, "ManuelGear", {kTopLeft, {250, -670}, {400, 60}}, "Manual gearbox", false);
    control->toggleText = CreateText(canvas, "ToggleState", {kTopLeft, {600, -670}, {200, 60}}, "off", 32, TextAnchor::MiddleLeft);
    manual->onValueChanged.AddListener(control, [control](bool on) { control->toggleText->SetText(on ? "on" : "off"); });

    InputField* plate = CreateInputField(canvas, "Plate", {kTopLeft, {250, -780}, {420, 80}}, "Number plate", 8);
    control->plateText = CreateText(canvas, "PlateEcho", {kTopLeft, {660, -760}, {360, 40}}, "", 28, TextAnchor::MiddleLeft);
    control->plateDoneText = CreateText(canvas, "PlateDone", {kTopLeft, {660, -805}, {360, 40}}, "", 28, TextAnchor::MiddleLeft);
    // One readout follows the text as it changes and the other waits for the end of editing, so
    // the two events can be told apart.
    plate->onValueChanged.AddListener(control, [control](const std::string& s) { control->plateText->SetText(s); });
    plate->onEndEdit.AddListener(control, [control](const std::string& s) { control->plateDoneText->SetText("Done: " + s); });

    // Update looks the pad up by this name, and the DragArea has to be on this same object.
    UiImage* pad = CreateImage(canvas, "DragPad", {kTopLeft, {250, -950}, {420, 170}}, {0.2f, 0.22f, 0.28f, 1},
                               Sprites::RoundedPanel());
    pad->gameObject().AddComponent<DragArea>();
    CreateText(&pad->gameObject(), "Hint", {}, "Drag here", 28)->GetComponent<RectTransform>()->Stretch();
    control->dragText = CreateText(canvas, "DragReadout", {kTopLeft, {700, -950}, {420, 60}}, "Drags: 0 last: 0 0", 28,
                                   TextAnchor::MiddleLeft);

    // Right column: pictures and texts.
    UiImage* bar = CreateImage(canvas, "FillBar", {kTopRight, {-560, -160}, {600, 40}}, {0.95f, 0.7f, 0.1f, 1});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.65f;
    UiImage* radial = CreateImage(canvas, "FillRadial", {kTopRight, {-160, -200}, {140, 140}}, {0.3f, 0.9f, 0.5f, 1},
                                  Sprites::Circle());
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    // 0.7 of a full turn, so 252 of the 360 degrees are filled.
    radial->fillAmount = 0.7f;

    UiImage* panel = CreateImage(canvas, "Panel9", {kTopRight, {-560, -330}, {600, 160}}, {0.25f, 0.3f, 0.45f, 1},
                                 Sprites::RoundedPanel());
    // The two lines swap their insets of 80 and 8, so each has its own band of 72 in the panel's
    // height of 160.
    CreateText(&panel->gameObject(), "English", {}, "The quick brown fox jumps over the lazy dog", 30)
        ->GetComponent<RectTransform>()->Stretch({16, 80}, {16, 8});
    CreateText(&panel->gameObject(), "Turkish", {}, "Çalışkan şoför öğünde: ÇĞİÖŞÜ çğıöşü", 30)
        ->GetComponent<RectTransform>()->Stretch({16, 8}, {16, 80});

    Text* paragraph = CreateText(canvas, "Paragraph", {kTopRight, {-560, -560}, {600, 260}},
                                 "Park the car inside the marked spot before the time runs out. Three stars for a quick "
                                 "finish.\nİkinci satır: yeni bir satır.",
                                 28, TextAnchor::UpperLeft);
    paragraph->color = {0.85f, 0.88f, 0.95f, 1};
    CreateText(canvas, "Chinese", {kTopRight, {-460, -720}, {400, 50}}, "视频回调", 32);

    auto* mirror = CreateUiObject(canvas, "Mirror", {kTopRight, {-560, -860}, {280, 160}})->AddComponent<RawImage>();
    mirror->texture = {Sprites::SteeringWheel().texture, 0};
    mirror->color = {0.6f, 0.7f, 0.9f, 1};

    // Advert requests: a menu handler, an on-click maker, and a panel that asks each time it opens.
    auto* adButtons = canvas->AddComponent<AD_ButtonCilck>();
    Button* garage = CreateButton(canvas, "ShowGarageYS", {kTopLeft, {1020, -780}, {180, 80}}, "Garage", {0.5f, 0.3f, 0.7f, 1});
    garage->onClick.AddListener(adButtons, &AD_ButtonCilck::ShowGarageYS);
    Button* camera = CreateButton(canvas, "CameraAd", {kTopLeft, {1020, -880}, {180, 80}}, "Camera", {0.5f, 0.3f, 0.7f, 1});
    auto* clickMaker = camera->gameObject().AddComponent<ADMaker>();
    clickMaker->ShowTime = ADMaker::ADShowPoint::Click;
    clickMaker->AD = ADManager::ADName::ShowCameraChange;
    UiImage* adPanel = CreateImage(canvas, "AdPanel", {kTopLeft, {1020, -680}, {180, 80}}, {0.3f, 0.5f, 0.3f, 1}, Sprites::RoundedPanel());
    CreateText(&adPanel->gameObject(), "Label", {}, "Store", 28)->GetComponent<RectTransform>()->Stretch();
    auto* enableMaker = adPanel->gameObject().AddComponent<ADMaker>();
    enableMaker->AD = ADManager::ADName::ShowStore;
    adPanel->gameObject().SetActive(false);
    Button* open = CreateButton(canvas, "OpenPanel", {kTopLeft, {1020, -980}, {180, 80}}, "Panel", {0.5f, 0.3f, 0.7f, 1});
    // Flips the panel's own state: it starts closed, the first press opens it and the second
    // closes it. The handler holds a bare pointer, so the panel must live as long as this button.
    open->onClick.AddListener(control, [panel = &adPanel->gameObject()] { panel->SetActive(!panel->activeSelf()); });

    const Sprite* icons[] = {&Sprites::Arrow(), &Sprites::GearKnob(), &Sprites::CheckMark(), &Sprites::Cross(), &Sprites::Circle()};
    const char* iconNames[] = {"IconArrow", "IconGear", "IconCheck", "IconCross", "IconCircle"};
    // Names and pictures are matched by index, so both arrays need the same order and the loop's
    // count of 5. The steps of 90 leave 10 between icons 80 wide.
    for (int i = 0; i < 5; ++i) {
        CreateImage(canvas, iconNames[i], {kTopRight, {-540.0f + i * 90.0f, -1010}, {80, 80}}, {1, 1, 1, 1}, *icons[i]);
    }
}

// Does nothing when the gallery or its raw image is not there. A target of 0 still replaces the
// picture, leaving an empty reference.
void SetGalleryMirror(World& world, std::uint32_t renderTarget) {
    GameObject* o = world.FindPath("GalleryUi/Mirror", true);
    if (auto* raw = o ? o->GetComponent<RawImage>() : nullptr) raw->texture = {nullptr, renderTarget};
}

}  // namespace vd
