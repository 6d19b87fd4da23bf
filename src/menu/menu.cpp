/*
 * Brings the menu up from the stored settings, slides its panels, starts the game modes and
 * reports its state to scripts. Awake claims `instance`, and Start and Update do nothing for a
 * controller that does not hold it. Button handlers are thin: navigation ends in Move or MoveBack,
 * a mode goes through BeforeLaunch and then LaunchMode, and a setting is written to Prefs as soon
 * as it changes. Work that has to wait is left to Update, which places the steering mark once its
 * row is laid out and takes down a loading overlay that has no load behind it.
 */
#include "menu/menu.h"

#include "ads/ad_manager.h"
#include "controls/button_ic.h"
#include "levels/level_buttons.h"
#include "localization/localization_service.h"
#include "platform/core/probes.h"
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
#include "progress/keys.h"
#include "progress/utilities.h"

namespace vd {
namespace {

// Both halves of a slide share this length, so the outgoing panel is switched off just as the
// incoming one arrives.
constexpr float kSlideSeconds = 1.0f;

// An unset anchor counts as the origin. The anchor's z is dropped, so panels end their slides at
// depth 0 whatever depth the anchor has.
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
      star("https://play.google.com/store/apps/details?id=com.velmoragames.velmoradrive") {
    // Each shelf gets its prices while the object is built, ahead of any item click, which looks
    // them up by item index.
    for (const CategoryInfo& c : kCategories) shelf(c.id).prices = CataloguePrices().of(c.id);
}

void Menu::Awake() {
    // One controller per menu: a second copy leaves at once. A controller whose scene is gone
    // reads as absent through its handle.
    if (Menu* live = instance.get(); live && live != this) {
        Destroy(&gameObject());
        // Leaving here keeps the copy from taking over `instance`, which is what makes its Start
        // and Update stand down.
        return;
    }
    instance = HandleAs<Menu>();
}

// The order of steps matters: DressGarageCar takes its items from the `_str` fields and
// TuneGarageWheels its values from the sliders, so both must run after those have been loaded from
// the store.
void Menu::Start() {
    if (instance.get() != this) return;  // a copy on its way out
    // These two are references to the CityMapMode flags, which outlive the menu. Without the
    // reset, a career run played earlier would still be flagged when Checkpoint raises its own
    // flag.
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

    // Set quietly: a change handler run now would store the values back and apply the
    // suspension coupling to a pair it never produced. The garage car takes them below.
    auto setSlider = [](const Handle<Slider>& s, const FloatKey& k) {
        if (Slider* slider = s.get()) slider->SetValueWithoutNotify(Prefs::GetFloat(k.name, k.def));
    };
    setSlider(slid_left, Keys::susOn);
    setSlider(slid_right, Keys::susArka);
    setSlider(slid_camberRear, Keys::camberArka);
    setSlider(slid_camberFront, Keys::camberOn);
    if (Slider* s = sound.get()) s->SetValue(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));
    // A slider set to the value it already holds reports nothing, so the volume is applied
    // here as well.
    Slider_sound();

    // The scheme boxes stand where their row puts them, known only once the settings have been
    // laid out (the first time they are shown): the mark waits for that, then stands on the stored
    // scheme's box at once.
    markPending_ = true;

    DressGarageCar();
    TuneGarageWheels();

    // The level picks are static, so one made on an earlier visit would otherwise still stand when
    // the menu comes up again.
    Level_Cp::selectedLeveL_cp = -1;
    Level_Park::selectedLeveL_park = -1;
    Level_Lap::selectedLeveL_lap = -1;
    Level_Career::selectedLeveL_career = -1;
    Level_Ramps::selectedLeveL_ramps = -1;

    if (Prefs::HasKey(Keys::language)) {
        SetLanguage(Prefs::GetInt(Keys::language, 0) == 1 ? 1 : 0);
    } else {
        // SetLanguage stores what it is given, so the device's language decides only while no
        // choice has been stored.
        SetLanguage(Device::SystemLanguage() == "Turkish" ? 1 : 0);
    }

    UpdateMoneyText();

    for (const CategoryInfo& c : kCategories) {
        // HandleLocks only switches off the icons of owned items and never switches one on, so it
        // counts on the icons being visible to begin with.
        HandleLocks(std::string(c.owned.family.prefix), shelf(c.id).locks);
        MarkSelected(c.id, Prefs::GetInt(c.owned.selection.name, c.owned.selection.def));
    }

    if (button_ic::openGarage) {
        // The request is static and is used up here; left set, it would open the garage again at
        // the next start of the menu.
        button_ic::openGarage = false;
        OpenGarageAtOnce();
    }
}

// A mode whose scene this build does not have leaves the menu where it was: the loading
// overlay must not stay up over it for good.
void Menu::Update() {
    if (instance.get() != this) return;
    // Tried again each frame until the settings have been shown and laid out, however long the
    // player takes to open them.
    if (markPending_) PlaceMark();
    GameObject* o = loading.get();
    if (o && o->activeSelf() && !SceneManager::loadPending()) o->SetActive(false);
}

// ---- Panel slide ----

void Menu::Move(GameObject* left, GameObject* center) {
    // The outgoing panel comes first and goes to the left anchor, while the incoming one goes to
    // the centre. Neither is placed beforehand: each slides from wherever it stands, so a panel
    // enters from the side where it was last parked.
    if (!left || !center) return;
    center->SetActive(true);
    // The callback runs a slide later, so it keeps a handle and not the pointer: a panel destroyed
    // meanwhile comes back as null, which SetPassive ignores.
    Handle<GameObject> out = left->handle();
    Tween::MoveLocal(left, AnchorPosition(konum[0]), kSlideSeconds)
        .SetEase(Ease::InOutExpo)
        .OnComplete(Callback::Bound(this, [this, out] { SetPassive(out.get()); }));
    Tween::MoveLocal(center, AnchorPosition(konum[1]), kSlideSeconds).SetEase(Ease::InOutExpo);
}

// The reverse of Move, and so is the argument order: here the returning panel comes first and the
// leaving one, bound for the right anchor, second.
void Menu::MoveBack(GameObject* center, GameObject* right) {
    if (!center || !right) return;
    center->SetActive(true);
    Handle<GameObject> out = right->handle();
    // The switch-off of the leaving panel hangs on the returning panel's tween, which works
    // because both slides last equally long. Changing one duration alone would hide the panel too
    // early or too late.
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
// This is Move and not MoveBack, so the confirmation panel parks on the left and enters from there
// the next time it is opened.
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
    // The overlay goes up before the scene is asked for. If the request comes to nothing, Update
    // finds no load pending and takes it down again.
    Show(loading, true);
}

// Launches by number depend on the order of scenes in the build: moving a scene there means
// changing the numbers passed by Parking, Career, Checkpoint, Ramp and Lap. The overload below
// goes by scene name and does not depend on that order.
void Menu::LaunchMode(int buildIndex) { SceneManager::LoadScene(buildIndex); }
void Menu::LaunchMode(const char* sceneName) { SceneManager::LoadScene(sceneName); }

void Menu::Parking() {
    BeforeLaunch();
    LaunchMode(2);
}

void Menu::Career() {
    BeforeLaunch();
    // Raised before the load is requested, so the flag is already up when the map starts and reads
    // it.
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
    // The amount is read from the store and not passed in, so this has to be called after a change
    // to the coins has been written.
    if (Text* t = moneyText.get()) t->SetText(Utilities::FormatN0(Prefs::GetInt(Keys::money.name, Keys::money.def)));
}

// ---- Settings ----

RectTransform* Menu::SchemeBox(int box) const {
    // Keeps the index within `kutu`: a stored 7 or -1 gives box 0. The result can still be null if
    // that box's handle is empty, and callers check for it.
    if (box < 0 || box >= static_cast<int>(kutu.size())) box = 0;  // a scheme this game does not know
    return kutu[static_cast<std::size_t>(box)].get();
}

void Menu::MoveMarkTo(int box) {
    RectTransform* target = SchemeBox(box);
    if (!target) return;
    // A box not yet laid out has no usable position, so the move is left to PlaceMark. When the
    // box is ready this clears any waiting placement, which would otherwise make the mark jump
    // during its slide.
    markPending_ = !target->laidOut();
    if (markPending_) return;
    const Vec3& p = target->transform().localPosition();
    Utilities::MoveX(kutu_.get(), p.x, p.y);
}

void Menu::PlaceMark() {
    // The scheme is read afresh from the store at each try, so a choice made while the mark was
    // waiting is the one that counts.
    RectTransform* target = SchemeBox(Prefs::GetInt(Keys::control.name, Keys::control.def));
    GameObject* mark = kutu_.get();
    if (!target || !mark) {
        // With no box or no mark there is nothing to wait for, and giving up here stops Update
        // from trying every frame.
        markPending_ = false;
        return;
    }
    if (!target->laidOut()) return;
    markPending_ = false;
    const Vec3& p = target->transform().localPosition();
    // Only x and y come from the box; the mark keeps its own z.
    mark->transform().SetLocalPosition({p.x, p.y, mark->transform().localPosition().z});
}

void Menu::ChooseSteering(int n) {
    // Stored before the mark moves, because a move that has to wait is finished by PlaceMark,
    // which knows the scheme only from the store.
    Prefs::SetInt(Keys::control.name, n);
    MoveMarkTo(n);
}

// The numbers 0 to 3 are both the stored scheme and the position of its box in `kutu`, so the
// boxes must be kept in this order.
void Menu::SteeringLeft() { ChooseSteering(0); }
void Menu::SteeringRight() { ChooseSteering(1); }
void Menu::Ok() { ChooseSteering(2); }
void Menu::Tilt() { ChooseSteering(3); }

void Menu::Slider_sound() {
    if (Slider* s = sound.get()) Prefs::SetFloat(Keys::sound.name, s->value());
    // The volume is taken from the store, not the slider, so it is applied even when the menu has
    // no sound slider.
    Audio::SetListenerVolume(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));
}

void Menu::SetLanguage(int i) {
    if (i != 0 && i != 1) return;
    if (auto* service = Localization::LocalizationService::Instance()) service->Localization(i == 1 ? "Turkish" : "English");
    // The choice is kept even when no localization service is running to apply it now.
    Prefs::SetInt(Keys::language, i);
}

void Menu::ChangeLanguage() { SetLanguage(Prefs::GetInt(Keys::language, 0) == 0 ? 1 : 0); }

void Menu::ManuelGear() {
    bool manual = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0;
    Prefs::SetInt(Keys::manuelGear.name, manual ? 0 : 1);
    // `manual` still holds the old setting, so the tick takes its opposite: a stored 0 becomes 1
    // and the tick goes on.
    Show(gearTick, !manual);
}

void Menu::PlakaField() {
    if (InputField* f = plakaField.get()) Prefs::SetString(Keys::plaka.name, f->text());
    // The plate is read back from the store, so without an input field the car still shows the
    // stored text.
    ShowPlate(Prefs::GetString(Keys::plaka.name, Keys::plaka.def));
}

namespace {
// The menu controller's fields: its selections, and where its panels and marks stand.
std::vector<std::pair<std::string, Probes::Reader>> MenuProbes() {
    std::vector<std::pair<std::string, Probes::Reader>> list;
    auto menuValue = [&list](std::string name, auto read) {
        // The reader outlives this function, so it holds `read` by value; a reference to a local
        // here would dangle. It looks the menu up on every call, because the list is built before
        // a menu exists, and gives no value while there is none.
        list.emplace_back("Menu." + name, [read]() -> std::optional<std::string> {
            Menu* m = FindObjectOfType<Menu>(true);
            if (!m) return std::nullopt;
            return read(*m);
        });
    };
    // Panels and anchors are both reported in local coordinates, the same ones the slides use, so
    // an open panel at rest has the x of konum[1].
    auto x = [](const Handle<GameObject>& o) -> std::optional<std::string> {
        if (GameObject* g = o.get()) return ProbeText(g->transform().localPosition().x);
        return std::nullopt;
    };
    menuValue("ana_menu.x", [x](Menu& m) { return x(m.ana_menu); });
    menuValue("modes.x", [x](Menu& m) { return x(m.modes); });
    menuValue("garage.x", [x](Menu& m) { return x(m.garage); });
    menuValue("settings.x", [x](Menu& m) { return x(m.settings); });
    menuValue("rate.x", [x](Menu& m) { return x(m.rate); });
    menuValue("confirmation.x", [x](Menu& m) { return x(m.confirmation); });
    menuValue("kutu_.x", [x](Menu& m) { return x(m.kutu_); });
    menuValue("kutu_.y", [](Menu& m) -> std::optional<std::string> {
        if (GameObject* g = m.kutu_.get()) return ProbeText(g->transform().localPosition().y);
        return std::nullopt;
    });
    for (int i = 0; i < 4; ++i) {
        // `i` is captured by value so that each reader keeps its own box number after the loop has
        // ended.
        menuValue("kutu[" + std::to_string(i) + "].x", [i](Menu& m) -> std::optional<std::string> {
            if (RectTransform* r = m.kutu[static_cast<std::size_t>(i)].get()) return ProbeText(r->transform().localPosition().x);
            return std::nullopt;
        });
    }
    for (int i = 0; i < 3; ++i) {
        menuValue("konum[" + std::to_string(i) + "].x", [i](Menu& m) -> std::optional<std::string> {
            if (RectTransform* r = m.konum[static_cast<std::size_t>(i)].get()) return ProbeText(r->transform().localPosition().x);
            return std::nullopt;
        });
    }
    // A pointer to member lets one reader serve all the integer selections. Start fills these
    // fields, while a click in the garage writes to Prefs and leaves them alone, so they tell what
    // the menu opened with.
    auto menuField = [&menuValue](const char* name, int Menu::*f) {
        menuValue(name, [f](Menu& m) -> std::optional<std::string> { return ProbeText(m.*f); });
    };
    menuField("jant_str", &Menu::jant_str);
    menuField("renk_str", &Menu::renk_str);
    menuField("camRenk_str", &Menu::camRenk_str);
    menuField("neon_str", &Menu::neon_str);
    menuField("spoyler_str", &Menu::spoyler_str);
    menuField("decal_str", &Menu::decal_str);
    menuField("detail_str", &Menu::detail_str);
    menuField("detailon_str", &Menu::detailon_str);
    menuField("cover_str", &Menu::cover_str);
    menuField("egzoz_str", &Menu::egzoz_str);
    menuField("driver_str", &Menu::driver_str);
    menuValue("plakaText", [](Menu& m) -> std::optional<std::string> {
        if (TextMesh* t = m.plakaText.get()) return t->text();
        return std::nullopt;
    });
    // The garage's turntable heading (-180..180) and the rim style a refused purchase goes back to.
    list.emplace_back("Menu.platform.y", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        GameObject* p = m ? m->platform.get() : nullptr;
        if (!p) return std::nullopt;
        // The remainder brings the heading to the nearest equivalent around zero, so 280 reads as
        // -80. Values within a thousandth of zero are reported as plain 0, which hides rounding
        // noise left by the turntable's turn.
        float y = std::remainder(p->transform().eulerAngles().y, 360.0f);
        return ProbeText(std::fabs(y) < 1e-3f ? 0.0f : y);
    });
    list.emplace_back("Menu.lastJant", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m) return std::nullopt;
        for (std::size_t s = 0; s < m->allJants.size(); ++s) {
            // Rim sets are told apart by their first wheel alone. The check on lastJant[0] comes
            // first because two empty handles would compare equal and name a style that was never
            // set; with no match the answer is -1.
            if (m->lastJant[0].get() && m->allJants[s].jant[0].get() == m->lastJant[0].get()) return ProbeText(static_cast<int>(s));
        }
        return ProbeText(-1);
    });
    list.emplace_back("Menu.slid_left", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m || !m->slid_left.get()) return std::nullopt;
        return ProbeText(m->slid_left.get()->value());
    });
    list.emplace_back("Menu.slid_right", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m || !m->slid_right.get()) return std::nullopt;
        return ProbeText(m->slid_right.get()->value());
    });
    // Unlike the other readers this one has an answer even without a menu, since the question is
    // whether `instance` holds one.
    list.emplace_back("Menu.instance", [] { return std::optional<std::string>(ProbeText(static_cast<bool>(Menu::instance.get()))); });
    return list;
}

const ProbeList kProbes{MenuProbes()};
}  // namespace

}  // namespace vd
