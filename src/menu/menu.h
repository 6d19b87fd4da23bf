#pragma once
// The main menu controller: every panel of the menu, the garage car it dresses, the mode
// launch, the outside links and the settings. Panels move by sliding two at a time: the
// outgoing one is switched off once its slide is over.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/player_car_parts.h"
#include "garage/catalogue.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"
#include "platform/resources/image.h"
#include "progress/city_map_mode.h"

namespace vd {

class GameObject;
class InputField;
class RectTransform;
class Slider;
class Text;
class TextMesh;
class VehicleController;

class Menu : public Component {
public:
    Menu();

    inline static Handle<Menu> instance;

    Handle<GameObject> mainCanvas;
    std::string face, more, tube, star;
    Handle<GameObject> buyPanel;
    Handle<GameObject> storePanel;
    Handle<GameObject> platform;
    Handle<GameObject> ana_menu, modes, garage, settings, loading, confirmation, rate;
    std::array<Handle<RectTransform>, 3> konum;  // parked left, centre, parked right
    std::array<Handle<RectTransform>, 4> kutu;   // the four steering-scheme boxes
    Handle<GameObject> kutu_;
    Handle<GameObject> gearTick;
    std::array<FourJants, CarCatalogue::kRimStyles> allJants;
    std::vector<Handle<GameObject>> driver, spoyler, egzoz, decal, detail, detailon;
    std::vector<const Image*> cover;
    Handle<GameObject> neonMesh;
    std::shared_ptr<Material> neon, mat, mat3;
    Handle<GameObject> Jant_btn, Renk_btn, Spoyler_btn, Egzoz_btn, Cam_btn, Suspansiyon_btn, Plaka_btn, Decal_btn,
        Camber_btn, Detail_btn, Detailon_btn, Cover_btn, Neon_btn, Driver_btn;
    Handle<Slider> slid_left, slid_right, slid_camberRear, slid_camberFront;
    Handle<Slider> sound;
    Handle<InputField> plakaField;
    Handle<TextMesh> plakaText;
    // The garage car's wheels (front pair first); this vehicle package keeps suspension and
    // camber on the car, so the wheels are reached through it.
    Handle<VehicleController> wheelCol;

    // The city maps' mode flags, kept below the levels that read them.
    inline static bool& career = CityMapMode::career;
    inline static bool& checkpoint = CityMapMode::checkpoint;

    int jant_str = 0, spoyler_str = 0, egzoz_str = 0, renk_str = 0, camRenk_str = 0, neon_str = 0, decal_str = 0,
        detail_str = 0, detailon_str = 0, cover_str = 0, driver_str = 0;
    std::array<Handle<GameObject>, 4> lastJant;
    Handle<Text> moneyText;

    // The garage's categories as this menu shows them (kCategories order): the price, the lock
    // icon and the mark of the selected item, of every item.
    struct Shelf {
        std::vector<int> prices;
        std::vector<Handle<GameObject>> locks;
        std::vector<Handle<GameObject>> marks;
    };
    std::array<Shelf, kCategories.size()> shelves;
    Shelf& shelf(Category c) { return shelves[static_cast<std::size_t>(c)]; }
    Handle<Text> buyPrice;  // the price on the confirmation panel

    void Awake() override;
    void Start() override;
    void Update() override;

    // Navigation
    void Play();
    void Garage();
    void Garage_back();
    void Modes_back();
    void Settings();
    void Settings_back();
    void Rate();
    void Rate_back();
    void OriantationQuit();
    void NoSelect();
    void Quit();

    // Outside pages
    void Facebook();
    void Youtube();
    void More();
    void Ratestar();

    // Modes
    void Free();
    void Career();
    void Parking();
    void Lap();
    void Ramp();
    void Checkpoint();
    void Drift_Mode();
    void Night_Mode();
    void Stunt_Mode();
    void Race_Mode();

    void Move(GameObject* left, GameObject* center);
    void MoveBack(GameObject* center, GameObject* right);
    void SetPassive(GameObject* go);
    void UpdateMoneyText();

    // Settings
    void SteeringLeft();
    void SteeringRight();
    void Ok();
    void Tilt();
    void Slider_sound();
    void ChangeLanguage();
    void SetLanguage(int i);
    void ManuelGear();
    void PlakaField();

    // ---- Garage ----
    // The car's looks
    void ResetJant();
    void SetJant(const std::array<Handle<GameObject>, 4>& j);
    void ShowJantOnly(const std::array<Handle<GameObject>, 4>& j);
    void ResetArray(const std::vector<Handle<GameObject>>& arr);
    void SetColor(int i, Material* m, int i1, int i2, int i3, int i4);
    void SetNeon(int i, Material* m, int i1, int i2, int i3, int i4);
    void SetCamColor(int i, Material* m, int i1, int i2, int i3, int i4);
    void SetCurrentColor(int i);
    void SetCurrentWindowColor(int i);
    void SetCurrentNeonColor(int i);

    // Item buttons: each passes its own index.
    void JantClick(int index) { ItemClick(Category::Rims, index); }
    void ColorClick(int index) { ItemClick(Category::Colours, index); }
    void coverClick(int index) { ItemClick(Category::Covers, index); }
    void WindowClick(int index) { ItemClick(Category::WindowTints, index); }
    void ExhaustClick(int index) { ItemClick(Category::Exhausts, index); }
    void DriverClick(int index) { ItemClick(Category::Drivers, index); }
    void NeonClick(int index) { ItemClick(Category::Neons, index); }
    void SpoilerClick(int index) { ItemClick(Category::Spoilers, index); }
    void DecalClick(int index) { ItemClick(Category::Decals, index); }
    void DetailClick(int index) { ItemClick(Category::Details, index); }
    void DetailonClick(int index) { ItemClick(Category::DetailOns, index); }
    void ItemClick(Category c, int index);
    void BoughtObject(int index, const std::string& s, const std::string& all, const std::vector<Handle<GameObject>>& array);
    void HandleLocks(const std::string& s, const std::vector<Handle<GameObject>>& array);

    // Category screens: open and back.
    void Renk() { OpenScreen(Renk_btn, 15); }
    void Renk_back() { CloseScreen(Renk_btn); }
    void Jant() { OpenScreen(Jant_btn, 20); }
    void Jant_back() { CloseScreen(Jant_btn); }
    void Neon() { OpenScreen(Neon_btn, 10); }
    void Neon_back() { CloseScreen(Neon_btn); }
    void Spoyler() { OpenScreen(Spoyler_btn, 35); }
    void Spoyler_back() { CloseScreen(Spoyler_btn); }
    void Decal() { OpenScreen(Decal_btn, -80); }
    void Decal_back() { CloseScreen(Decal_btn); }
    void Detail() { OpenScreen(Detail_btn, 90); }
    void Detail_back() { CloseScreen(Detail_btn); }
    void DetailOn() { OpenScreen(Detailon_btn, -90); }
    void Detail_onback() { CloseScreen(Detailon_btn); }
    void Cover() { OpenScreen(Cover_btn, 20); }
    void Cover_back() { CloseScreen(Cover_btn); }
    void Egzoz() { OpenScreen(Egzoz_btn, 90); }
    void Egzoz_back() { CloseScreen(Egzoz_btn); }
    void Cam() { OpenScreen(Cam_btn, -20); }
    void Cam_back() { CloseScreen(Cam_btn); }
    void Suspansiyon() { OpenScreen(Suspansiyon_btn, 20); }
    void Suspansiyon_back() { CloseScreen(Suspansiyon_btn); }
    void Camber() { OpenScreen(Camber_btn, -30); }
    void Camber_back() { CloseScreen(Camber_btn); }
    void Plaka() { OpenScreen(Plaka_btn, 100); }
    void Plaka_back() { CloseScreen(Plaka_btn); }
    void Driver() { OpenScreen(Driver_btn, -70); }
    void Driver_back() { CloseScreen(Driver_btn); }
    void RotatePlatform(float to);

    // Tuning sliders' change handlers.
    void Slider_Left();
    void Slider_Right();
    void Slider_CamberFront();
    void Slider_CamberRear();

private:
    void LaunchMode(int buildIndex);
    void LaunchMode(const char* sceneName);
    void BeforeLaunch();
    void ChooseSteering(int n);
    void MoveMarkTo(int box);
    void PlaceMark();
    RectTransform* SchemeBox(int box) const;
    bool markPending_ = false;  // the steering mark still to be put on the stored scheme's box

    // Garage
    void DressGarageCar();
    void TuneGarageWheels();
    void ShowPlate(const std::string& text);
    PlayerCarParts* GarageCar() const;
    void ShowItem(Category c, int index, bool remember);
    void ShowStock(Category c);
    void RestoreItem(Category c);
    void Select(Category c, int index);
    void MarkSelected(Category c, int index);
    void OpenScreen(const Handle<GameObject>& screen, float angle);
    void CloseScreen(const Handle<GameObject>& screen);
    void OpenGarageAtOnce();
};

}  // namespace vd
