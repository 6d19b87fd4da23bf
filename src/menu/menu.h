#pragma once
// The main menu controller: every panel of the menu, the garage car it dresses, the mode
// launch, the outside links and the settings. Panels move by sliding two at a time: the
// outgoing one is switched off once its slide is over.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "garage/four_jants.h"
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
    std::array<FourJants, 21> allJants;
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

    std::vector<int> rimPrice, colorPrice, windowPrice, exhausetPrice, spoylerPrice, decalPrice, detailPrice,
        detailonPrice, coverPrice, neonPrice, driverPrice;
    std::vector<Handle<GameObject>> rimLocks, colorLocks, windowLocks, exhaustLocks, spoylerLocks, decalLocks,
        detailLocks, detailonLocks, coverLocks, neonLocks, driverLocks;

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

    // The garage car's looks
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
    void HandleLocks(const std::string& s, const std::vector<Handle<GameObject>>& array);

private:
    void LaunchMode(int buildIndex);
    void LaunchMode(const char* sceneName);
    void BeforeLaunch();
    void ChooseSteering(int n);
    void MoveMarkTo(int box);
    void DressGarageCar();
    void ShowPlate(const std::string& text);
};

}  // namespace vd
