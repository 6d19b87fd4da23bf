#include "menu/menu.h"

#include "ads/ad_manager.h"
#include "content/player_car.h"
#include "garage/car_dressing.h"
#include "garage/colour_tables.h"
#include "levels/level_buttons.h"
#include "localization/localization_service.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/host/device.h"
#include "platform/log/log.h"
#include "platform/render/text_mesh.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"
#include "progress/utilities.h"

namespace vd {
namespace {

constexpr float kSlideSeconds = 1.0f;

// A price table: item 0 is the stock item and free; each later range of items costs alike.
struct PriceRange {
    int last;  // inclusive
    int price;
};
std::vector<int> Prices(int items, std::initializer_list<PriceRange> ranges) {
    std::vector<int> out(static_cast<std::size_t>(items), 0);
    int from = 1;
    for (const PriceRange& r : ranges) {
        for (int i = from; i <= r.last && i < items; ++i) out[static_cast<std::size_t>(i)] = r.price;
        from = r.last + 1;
    }
    return out;
}

Vec3 AnchorPosition(const Handle<RectTransform>& anchor) {
    RectTransform* r = anchor.get();
    if (!r) return Vec3(0.0f);
    const Vec3& p = r->transform().localPosition();
    return {p.x, p.y, 0};
}

void Show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

Menu::Menu()
    : face("https://www.facebook.com/velmoragames"),
      more("https://play.google.com/store/apps/developer?id=Velmora+Games"),
      tube("https://www.youtube.com/@velmoragames"),
      star("https://play.google.com/store/apps/details?id=com.velmoragames.velmoradrive"),
      rimPrice(Prices(21, {{2, 15000}, {10, 24000}, {16, 32000}, {20, 37000}})),
      colorPrice(Prices(21, {{20, 12500}})),
      windowPrice(Prices(21, {{20, 10000}})),
      exhausetPrice(Prices(21, {{5, 20000}, {10, 26000}, {20, 28000}})),
      spoylerPrice(Prices(21, {{10, 30000}, {20, 35000}})),
      decalPrice(Prices(22, {{5, 10000}, {10, 13000}, {21, 15000}})),
      detailPrice(Prices(21, {{5, 7000}, {10, 9000}, {20, 11000}})),
      detailonPrice(Prices(21, {{5, 7000}, {10, 9000}, {20, 11000}})),
      coverPrice(Prices(21, {{5, 40000}, {10, 48000}, {20, 51000}})),
      neonPrice(Prices(21, {{20, 19500}})),
      driverPrice(Prices(11, {{4, 83000}, {10, 98000}})) {}

void Menu::Awake() {
    // One controller per menu: a second copy leaves at once. A controller whose scene is gone
    // reads as absent through its handle.
    if (Menu* live = instance.get(); live && live != this) {
        Destroy(&gameObject());
        return;
    }
    instance = HandleAs<Menu>();
}

void Menu::Start() {
    if (instance.get() != this) return;  // a copy on its way out
    career = false;
    checkpoint = false;

    if (GameObject* tick = gearTick.get()) tick->SetActive(Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0);
    ShowPlate(Prefs::GetString(Keys::plaka.name, Keys::plaka.def));
    if (InputField* f = plakaField.get()) f->SetTextWithoutNotify(Prefs::GetString(Keys::plaka.name, Keys::plaka.def));

    auto read = [](const IntKey& k) { return Prefs::GetInt(k.name, k.def); };
    renk_str = read(Keys::renk);
    camRenk_str = read(Keys::renkCam);
    neon_str = read(Keys::neon);
    jant_str = read(Keys::jant);
    spoyler_str = read(Keys::spoyler);
    decal_str = read(Keys::decal);
    detail_str = read(Keys::detail);
    detailon_str = read(Keys::detailon);
    cover_str = read(Keys::cover);
    egzoz_str = read(Keys::egzoz);
    driver_str = read(Keys::driver);

    auto setSlider = [](const Handle<Slider>& s, const FloatKey& k) {
        if (Slider* slider = s.get()) slider->SetValue(Prefs::GetFloat(k.name, k.def));
    };
    setSlider(slid_left, Keys::susOn);
    setSlider(slid_right, Keys::susArka);
    setSlider(slid_camberRear, Keys::camberArka);
    setSlider(slid_camberFront, Keys::camberOn);
    setSlider(sound, Keys::sound);
    // A slider set to the value it already holds reports nothing, so the volume is applied
    // here as well.
    Slider_sound();

    MoveMarkTo(Prefs::GetInt(Keys::control.name, Keys::control.def));

    DressGarageCar();

    Level_Cp::selectedLeveL_cp = -1;
    Level_Park::selectedLeveL_park = -1;
    Level_Lap::selectedLeveL_lap = -1;
    Level_Career::selectedLeveL_career = -1;
    Level_Ramps::selectedLeveL_ramps = -1;

    if (Prefs::HasKey(Keys::language)) {
        SetLanguage(Prefs::GetInt(Keys::language, 0) == 1 ? 1 : 0);
    } else {
        SetLanguage(Device::SystemLanguage() == "Turkish" ? 1 : 0);
    }

    UpdateMoneyText();

    HandleLocks("j_", rimLocks);
    HandleLocks("c_", colorLocks);
    HandleLocks("w_", windowLocks);
    HandleLocks("e_", exhaustLocks);
    HandleLocks("s_", spoylerLocks);
    HandleLocks("d_", decalLocks);
    HandleLocks("z_", detailLocks);
    HandleLocks("q_", detailonLocks);
    HandleLocks("v_", coverLocks);
    HandleLocks("n_", neonLocks);
    HandleLocks("a_", driverLocks);
}

// A mode whose scene this build does not have leaves the menu where it was: the loading
// overlay must not stay up over it for good.
void Menu::Update() {
    if (instance.get() != this) return;
    GameObject* o = loading.get();
    if (o && o->activeSelf() && !SceneManager::loadPending()) o->SetActive(false);
}

void Menu::DressGarageCar() {
    ResetJant();
    SetJant(allJants[static_cast<std::size_t>(jant_str >= 1 && jant_str <= 20 ? jant_str : 0)].jant);
    SetCurrentColor(renk_str);
    SetCurrentWindowColor(camRenk_str);
    SetCurrentNeonColor(neon_str);
    auto showOne = [this](const std::vector<Handle<GameObject>>& arr, int index) {
        ResetArray(arr);
        // A stored index beyond the car's parts can only come from a foreign settings file:
        // the stock part stands in for it.
        Show(arr.empty() ? Handle<GameObject>() : arr[static_cast<std::size_t>(ClampSelection(index, static_cast<int>(arr.size())))],
             true);
    };
    showOne(spoyler, spoyler_str);
    showOne(decal, decal_str);
    showOne(driver, driver_str);
    showOne(detail, detail_str);
    showOne(detailon, detailon_str);
    showOne(egzoz, egzoz_str);
    if (Material* m = mat.get()) {
        int c = ClampSelection(cover_str, static_cast<int>(cover.size()));
        m->SetTexture("_MainTex", c == 0 ? nullptr : cover[static_cast<std::size_t>(c)]);
    }
    // The tuning sliders' own handlers come with the garage screens; until then the car takes
    // the stored suspension and camber here.
    if (VehicleController* car = wheelCol.get()) {
        if (PlayerCarParts* parts = FindCarParts(&car->gameObject())) {
            auto f = [](const FloatKey& k) { return Prefs::GetFloat(k.name, k.def); };
            SetSuspension(*parts, f(Keys::susOn), f(Keys::susArka));
            SetCamber(*parts, f(Keys::camberOn), f(Keys::camberArka));
        }
    }
}

// The garage car carries a plate front and back; both read the same.
void Menu::ShowPlate(const std::string& text) {
    if (TextMesh* t = plakaText.get()) t->SetText(text);
    if (VehicleController* car = wheelCol.get()) {
        if (PlayerCarParts* parts = FindCarParts(&car->gameObject())) SetPlate(*parts, text);
    }
}

// ---- Panel slide ----

void Menu::Move(GameObject* left, GameObject* center) {
    if (!left || !center) return;
    center->SetActive(true);
    Handle<GameObject> out = left->handle();
    Tween::MoveLocal(left, AnchorPosition(konum[0]), kSlideSeconds)
        .SetEase(Ease::InOutExpo)
        .OnComplete(Callback::Bound(this, [this, out] { SetPassive(out.get()); }));
    Tween::MoveLocal(center, AnchorPosition(konum[1]), kSlideSeconds).SetEase(Ease::InOutExpo);
}

void Menu::MoveBack(GameObject* center, GameObject* right) {
    if (!center || !right) return;
    center->SetActive(true);
    Handle<GameObject> out = right->handle();
    Tween::MoveLocal(center, AnchorPosition(konum[1]), kSlideSeconds)
        .SetEase(Ease::InOutExpo)
        .OnComplete(Callback::Bound(this, [this, out] { SetPassive(out.get()); }));
    Tween::MoveLocal(right, AnchorPosition(konum[2]), kSlideSeconds).SetEase(Ease::InOutExpo);
}

void Menu::SetPassive(GameObject* go) {
    if (go) go->SetActive(false);
}

// ---- Navigation ----

void Menu::Play() {
    Log::Info("开始游戏按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowPlayBtn);
    Move(ana_menu.get(), modes.get());
}

void Menu::Modes_back() {
    Log::Info("返回按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowBack);
    MoveBack(ana_menu.get(), modes.get());
}

void Menu::Garage() { Move(ana_menu.get(), garage.get()); }

void Menu::Garage_back() {
    Log::Info("返回按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowBack);
    MoveBack(ana_menu.get(), garage.get());
}

void Menu::Settings() { Move(ana_menu.get(), settings.get()); }

void Menu::Settings_back() {
    Log::Info("返回按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowBack);
    MoveBack(ana_menu.get(), settings.get());
}

void Menu::Rate() { Move(ana_menu.get(), rate.get()); }
void Menu::Rate_back() { MoveBack(ana_menu.get(), rate.get()); }
void Menu::OriantationQuit() { Move(ana_menu.get(), confirmation.get()); }
void Menu::NoSelect() { Move(confirmation.get(), ana_menu.get()); }

void Menu::Quit() {
    Log::Info("Quitting from the main menu");
    Application::Quit();
}

// ---- Outside pages ----

void Menu::Facebook() { Device::OpenURL(face); }
void Menu::Youtube() { Device::OpenURL(tube); }
void Menu::More() { Device::OpenURL(more); }
void Menu::Ratestar() { Device::OpenURL(star); }

// ---- Modes ----

void Menu::BeforeLaunch() {
    Log::Info("选择模式按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowSelectMode);
    Show(loading, true);
}

void Menu::LaunchMode(int buildIndex) { SceneManager::LoadScene(buildIndex); }
void Menu::LaunchMode(const char* sceneName) { SceneManager::LoadScene(sceneName); }

void Menu::Parking() {
    BeforeLaunch();
    LaunchMode(2);
}

void Menu::Career() {
    BeforeLaunch();
    career = true;
    LaunchMode(3);
}

void Menu::Checkpoint() {
    BeforeLaunch();
    checkpoint = true;
    LaunchMode(1);
}

void Menu::Ramp() {
    BeforeLaunch();
    LaunchMode(4);
}

void Menu::Lap() {
    BeforeLaunch();
    LaunchMode(15);
}

void Menu::Free() {
    BeforeLaunch();
    LaunchMode("FreeMap");
}

void Menu::Drift_Mode() {
    BeforeLaunch();
    LaunchMode("Drift");
}

void Menu::Night_Mode() {
    BeforeLaunch();
    LaunchMode("Night");
}

void Menu::Stunt_Mode() {
    BeforeLaunch();
    LaunchMode("Stunt");
}

void Menu::Race_Mode() {
    BeforeLaunch();
    LaunchMode("Race");
}

void Menu::UpdateMoneyText() {
    if (Text* t = moneyText.get()) t->SetText(Utilities::FormatN0(Prefs::GetInt(Keys::money.name, Keys::money.def)));
}

// ---- Settings ----

void Menu::MoveMarkTo(int box) {
    if (box < 0 || box >= static_cast<int>(kutu.size())) box = 0;  // a scheme this game does not know
    RectTransform* target = kutu[static_cast<std::size_t>(box)].get();
    if (!target) return;
    const Vec3& p = target->transform().localPosition();
    Utilities::MoveX(kutu_.get(), p.x, p.y);
}

void Menu::ChooseSteering(int n) {
    Prefs::SetInt(Keys::control.name, n);
    MoveMarkTo(n);
}

void Menu::SteeringLeft() { ChooseSteering(0); }
void Menu::SteeringRight() { ChooseSteering(1); }
void Menu::Ok() { ChooseSteering(2); }
void Menu::Tilt() { ChooseSteering(3); }

void Menu::Slider_sound() {
    if (Slider* s = sound.get()) Prefs::SetFloat(Keys::sound.name, s->value());
    Audio::SetListenerVolume(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));
}

void Menu::SetLanguage(int i) {
    if (i != 0 && i != 1) return;
    if (auto* service = Localization::LocalizationService::Instance()) service->Localization(i == 1 ? "Turkish" : "English");
    Prefs::SetInt(Keys::language, i);
}

void Menu::ChangeLanguage() { SetLanguage(Prefs::GetInt(Keys::language, 0) == 0 ? 1 : 0); }

void Menu::ManuelGear() {
    bool manual = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0;
    Prefs::SetInt(Keys::manuelGear.name, manual ? 0 : 1);
    Show(gearTick, !manual);
}

void Menu::PlakaField() {
    if (InputField* f = plakaField.get()) Prefs::SetString(Keys::plaka.name, f->text());
    ShowPlate(Prefs::GetString(Keys::plaka.name, Keys::plaka.def));
}

// ---- The garage car ----

void Menu::ResetJant() {
    for (const FourJants& style : allJants) {
        for (const auto& rim : style.jant) Show(rim, false);
    }
}

void Menu::SetJant(const std::array<Handle<GameObject>, 4>& j) {
    ShowJantOnly(j);
    lastJant = j;
}

void Menu::ShowJantOnly(const std::array<Handle<GameObject>, 4>& j) {
    for (const auto& rim : j) Show(rim, true);
}

void Menu::ResetArray(const std::vector<Handle<GameObject>>& arr) {
    for (const auto& o : arr) Show(o, false);
}

void Menu::SetColor(int, Material* m, int i1, int i2, int i3, int i4) {
    if (m) m->SetColor("_Color", Vec4(i1, i2, i3, i4) / 255.0f);
}

void Menu::SetNeon(int, Material* m, int i1, int i2, int i3, int i4) {
    if (m) m->SetColor("_TintColor", Vec4(i1, i2, i3, i4) / 255.0f);
}

void Menu::SetCamColor(int i, Material* m, int i1, int i2, int i3, int i4) { SetColor(i, m, i1, i2, i3, i4); }

void Menu::SetCurrentColor(int i) {
    Rgba8 c = ColourTables::Body(i);
    SetColor(i, mat.get(), c.r, c.g, c.b, c.a);
}

void Menu::SetCurrentWindowColor(int i) {
    Rgba8 c = ColourTables::GarageWindow(i);
    SetCamColor(i, mat3.get(), c.r, c.g, c.b, c.a);
}

void Menu::SetCurrentNeonColor(int i) {
    if (i == 0) {
        SetNeon(i, neon.get(), 0, 0, 0, 0);
        return;
    }
    Rgba8 c = ColourTables::Neon(i);
    SetNeon(i, neon.get(), c.r, c.g, c.b, c.a);
    Show(neonMesh, true);
}

void Menu::HandleLocks(const std::string& s, const std::vector<Handle<GameObject>>& array) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (Prefs::GetInt(s + std::to_string(i), 0) != 0) Show(array[i], false);
    }
}

}  // namespace vd
