// The menu controller's garage: dressing the garage car, the item clicks and purchases, the
// category screens with their turntable, and the tuning sliders.
#include <cmath>

#include "ads/ad_manager.h"
#include "content/player_car.h"
#include "garage/car_dressing.h"
#include "garage/colour_tables.h"
#include "menu/menu.h"
#include "platform/core/game_object.h"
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

constexpr float kTurntableSeconds = 3.0f;

// Suspension coupling: a pair of settings that would leave the car badly nose-up or nose-down
// pulls the other end of the car along.
constexpr float kFrontLowest = 0.065f, kRearHighForLowFront = 0.185f, kFrontHighest = 0.245f, kRearForFront = 0.18f;
constexpr float kFrontLowForHighRear = 0.135f, kRearHighest = 0.23f, kRearLowest = 0.065f;
constexpr float kFrontForHighRear = 0.13f, kFrontForLowRear = 0.07f;

void Show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

float ValueOf(const Handle<Slider>& s) { return s.get() ? s.get()->value() : 0.0f; }

std::vector<Handle<GameObject>> Menu::*PartsOf(Category c) {
    switch (c) {
        case Category::Exhausts: return &Menu::egzoz;
        case Category::Drivers: return &Menu::driver;
        case Category::Spoilers: return &Menu::spoyler;
        case Category::Decals: return &Menu::decal;
        case Category::Details: return &Menu::detail;
        case Category::DetailOns: return &Menu::detailon;
        default: return nullptr;
    }
}

// The confirmation panel's buttons in the order of its hierarchy: confirm first, cancel second.
std::vector<Button*> PanelButtons(GameObject* panel) {
    return panel ? panel->GetComponentsInChildren<Button>(true) : std::vector<Button*>{};
}

}  // namespace

PlayerCarParts* Menu::GarageCar() const {
    VehicleController* car = wheelCol.get();
    return car ? FindCarParts(&car->gameObject()) : nullptr;
}

// ---- Dressing the garage car ----

void Menu::DressGarageCar() {
    ShowItem(Category::Rims, jant_str, true);
    ShowItem(Category::Colours, renk_str, true);
    ShowItem(Category::WindowTints, camRenk_str, true);
    ShowItem(Category::Neons, neon_str, true);
    ShowItem(Category::Spoilers, spoyler_str, true);
    ShowItem(Category::Decals, decal_str, true);
    ShowItem(Category::Drivers, driver_str, true);
    ShowItem(Category::Details, detail_str, true);
    ShowItem(Category::DetailOns, detailon_str, true);
    ShowItem(Category::Exhausts, egzoz_str, true);
    ShowItem(Category::Covers, cover_str, true);
}

// The wheels take what the sliders hold, so a stored value beyond a slider's range shows as the
// slider shows it.
void Menu::TuneGarageWheels() {
    PlayerCarParts* parts = GarageCar();
    if (!parts) return;
    if (slid_left.get()) SetSuspension(*parts, Axle::Front, ValueOf(slid_left));
    if (slid_right.get()) SetSuspension(*parts, Axle::Rear, ValueOf(slid_right));
    if (slid_camberFront.get()) SetCamber(*parts, Axle::Front, ValueOf(slid_camberFront));
    if (slid_camberRear.get()) SetCamber(*parts, Axle::Rear, ValueOf(slid_camberRear));
}

// The garage car carries a plate front and back; both read the same.
void Menu::ShowPlate(const std::string& text) {
    if (TextMesh* t = plakaText.get()) t->SetText(text);
    if (PlayerCarParts* parts = GarageCar()) SetPlate(*parts, text);
}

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

// Item `index` of a category on the garage car. An index outside the category (only a foreign
// settings file holds one) shows what the colour tables name for it or the stock part, and
// never two parts at once. `remember` makes a rim set the one a refused purchase goes back to.
void Menu::ShowItem(Category c, int index, bool remember) {
    switch (c) {
        case Category::Rims: {
            ResetJant();
            const auto& rims = allJants[static_cast<std::size_t>(index >= 1 && index < CarCatalogue::kRimStyles ? index : 0)].jant;
            remember ? SetJant(rims) : ShowJantOnly(rims);
            return;
        }
        case Category::Colours: SetCurrentColor(index); return;
        case Category::WindowTints: SetCurrentWindowColor(index); return;
        case Category::Neons: SetCurrentNeonColor(index); return;
        case Category::Covers: {
            int i = ClampSelection(index, static_cast<int>(cover.size()));
            if (Material* m = mat.get()) m->SetTexture("_MainTex", i == 0 ? nullptr : cover[static_cast<std::size_t>(i)]);
            return;
        }
        default: {
            const std::vector<Handle<GameObject>>& items = this->*PartsOf(c);
            ResetArray(items);
            if (!items.empty()) Show(items[static_cast<std::size_t>(ClampSelection(index, static_cast<int>(items.size())))], true);
        }
    }
}

// The stock item: as item 0, but taking the neon off leaves its colour as it was.
void Menu::ShowStock(Category c) {
    if (c == Category::Neons) {
        Show(neonMesh, false);
        return;
    }
    ShowItem(c, 0, true);
}

// Back to what is stored after a refused or cancelled purchase.
void Menu::RestoreItem(Category c) {
    if (c == Category::Rims) {
        ResetJant();
        SetJant(lastJant);
        return;
    }
    const IntKey& key = Info(c).owned.selection;
    ShowItem(c, Prefs::GetInt(key.name, key.def), true);
}

// The mark moves onto the selected item; a stored index outside the category marks none.
void Menu::MarkSelected(Category c, int index) {
    const std::vector<Handle<GameObject>>& marks = shelf(c).marks;
    for (std::size_t i = 0; i < marks.size(); ++i) Show(marks[i], static_cast<int>(i) == index);
}

void Menu::Select(Category c, int index) {
    MarkSelected(c, index);
    Prefs::SetInt(Info(c).owned.selection.name, index);
    // The engine audio picks the exhaust's sound from a key of its own.
    if (c == Category::Exhausts) Prefs::SetInt(Keys::egzozSound.name, index);
}

// ---- Item clicks and purchases ----

void Menu::ItemClick(Category c, int index) {
    const CategoryInfo& info = Info(c);
    Shelf& sh = shelf(c);
    // Only a wrongly made button can pass an index the category does not have.
    if (index < 0 || index >= info.owned.items) {
        Log::Warning(std::string(info.handler) + ": no item " + std::to_string(index));
        return;
    }
    if (index == 0) {
        ShowStock(c);
        Select(c, 0);
        return;
    }
    int price = index < static_cast<int>(sh.prices.size()) ? sh.prices[static_cast<std::size_t>(index)] : kNotForSale;
    if (Utilities::GetLockState(info.owned.family(index)) || price == 0) {
        ShowItem(c, index, true);
        Select(c, index);
        return;
    }
    if (price == kNotForSale) {
        Log::Warning(std::string(info.handler) + ": item " + std::to_string(index) + " has no price in the catalogue");
        return;
    }

    ShowItem(c, index, false);
    if (Prefs::GetInt(Keys::money.name, Keys::money.def) < price) {
        Show(storePanel, true);
        Show(mainCanvas, false);
        RestoreItem(c);
        return;
    }
    Show(buyPanel, true);
    Show(mainCanvas, false);
    if (Text* t = buyPrice.get()) t->SetText(Utilities::FormatN0(price));
    std::vector<Button*> buttons = PanelButtons(buyPanel.get());
    if (buttons.size() < 2) return;
    // A new pending purchase replaces the last one on both buttons, so a cancelled item can
    // never be bought by a later confirmation.
    buttons[0]->onClick.RemoveAllListeners();
    buttons[0]->onClick.AddListener(this, [this, c, index, price] {
        Show(mainCanvas, true);
        // Coins, ownership and selection are saved in one commit: a kill can never take the
        // coins and keep the part.
        Prefs::Batch purchase;
        Utilities::RemoveMoney(price);
        const CategoryInfo& i = Info(c);
        BoughtObject(index, std::string(i.owned.family.prefix), std::string(i.owned.selection.name), shelf(c).locks);
        MarkSelected(c, index);
        if (c == Category::Exhausts) Prefs::SetInt(Keys::egzozSound.name, index);
        // The bought rims, already on the car from the preview, become the set a later refused
        // purchase goes back to: they are the selection now.
        if (c == Category::Rims) lastJant = allJants[static_cast<std::size_t>(index)].jant;
    });
    buttons[1]->onClick.RemoveAllListeners();
    buttons[1]->onClick.AddListener(this, [this, c] {
        Show(mainCanvas, true);
        Show(buyPanel, false);
        RestoreItem(c);
    });
}

void Menu::BoughtObject(int index, const std::string& s, const std::string& all, const std::vector<Handle<GameObject>>& array) {
    Prefs::SetInt(s + std::to_string(index), 1);
    Show(buyPanel, false);
    if (index >= 0 && index < static_cast<int>(array.size())) Show(array[static_cast<std::size_t>(index)], false);
    Prefs::SetInt(all, index);
    UpdateMoneyText();
}

void Menu::HandleLocks(const std::string& s, const std::vector<Handle<GameObject>>& array) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (Prefs::GetInt(s + std::to_string(i), 0) != 0) Show(array[i], false);
    }
}

// ---- Screens and the turntable ----

void Menu::OpenScreen(const Handle<GameObject>& screen, float angle) {
    Log::Info("物品类别按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowItemBtn);
    Move(garage.get(), screen.get());
    RotatePlatform(angle);
}

void Menu::CloseScreen(const Handle<GameObject>& screen) {
    Log::Info("返回按钮YS");
    ADManager::ShowAD(ADManager::ADName::ShowBack);
    MoveBack(garage.get(), screen.get());
    RotatePlatform(0);
}

// The turntable ends at the absolute heading `to`, turning the short way from wherever it is.
void Menu::RotatePlatform(float to) {
    GameObject* p = platform.get();
    if (!p) return;
    float from = p->transform().eulerAngles().y;
    float delta = std::remainder(to - from, 360.0f);
    Tween::Kill(p);
    Tween::Rotate(p, {0, from + delta, 0}, kTurntableSeconds).SetEase(Ease::OutExpo);
}

// From the in-car garage buttons: the garage stands open as the menu appears.
void Menu::OpenGarageAtOnce() {
    GameObject* main = ana_menu.get();
    GameObject* g = garage.get();
    if (!main || !g) return;
    Vec3 left = konum[0].get() ? konum[0].get()->transform().localPosition() : Vec3(0.0f);
    Vec3 centre = konum[1].get() ? konum[1].get()->transform().localPosition() : Vec3(0.0f);
    main->transform().SetLocalPosition({left.x, left.y, 0});
    main->SetActive(false);
    g->transform().SetLocalPosition({centre.x, centre.y, 0});
    g->SetActive(true);
}

// ---- Tuning sliders ----

void Menu::Slider_Left() {
    if (PlayerCarParts* parts = GarageCar()) SetSuspension(*parts, Axle::Front, ValueOf(slid_left));
    Slider* rear = slid_right.get();
    if (rear && ValueOf(slid_left) <= kFrontLowest && ValueOf(slid_right) >= kRearHighForLowFront) {
        rear->SetValueWithoutNotify(kRearForFront);
        Slider_Right();
    }
    if (rear && ValueOf(slid_left) >= kFrontHighest && ValueOf(slid_right) <= kRearHighForLowFront) {
        rear->SetValueWithoutNotify(kRearForFront);
        Slider_Right();
    }
    if (slid_left.get()) Prefs::SetFloat(Keys::susOn.name, ValueOf(slid_left));
}

void Menu::Slider_Right() {
    if (PlayerCarParts* parts = GarageCar()) SetSuspension(*parts, Axle::Rear, ValueOf(slid_right));
    Slider* front = slid_left.get();
    if (front && ValueOf(slid_left) <= kFrontLowForHighRear && ValueOf(slid_right) >= kRearHighest) {
        front->SetValueWithoutNotify(kFrontForHighRear);
        Slider_Left();
    }
    if (front && ValueOf(slid_left) >= kFrontLowest && ValueOf(slid_right) <= kRearLowest) {
        front->SetValueWithoutNotify(kFrontForLowRear);
        Slider_Left();
    }
    if (slid_right.get()) Prefs::SetFloat(Keys::susArka.name, ValueOf(slid_right));
}

void Menu::Slider_CamberFront() {
    if (!slid_camberFront.get()) return;
    float v = ValueOf(slid_camberFront);
    if (PlayerCarParts* parts = GarageCar()) SetCamber(*parts, Axle::Front, v);
    Prefs::SetFloat(Keys::camberOn.name, v);
}

void Menu::Slider_CamberRear() {
    if (!slid_camberRear.get()) return;
    float v = ValueOf(slid_camberRear);
    if (PlayerCarParts* parts = GarageCar()) SetCamber(*parts, Axle::Rear, v);
    Prefs::SetFloat(Keys::camberArka.name, v);
}

}  // namespace vd
