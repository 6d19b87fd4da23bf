#pragma once
// The level car's dresser: when a level starts it reads every stored selection and puts it on
// the car, with the level's lighter window tints.
#include <string>

#include "controls/player_car_parts.h"
#include "platform/core/component.h"

namespace vd {

class Modifiye : public Component {
public:
    std::string plakaString;
    int jant_str = 0, spoyler_str = 0, decal_str = 0, detail_str = 0, detailon_str = 0, egzoz_str = 0, renk_str = 0,
        neon_str = 0, camRenk_str = 0, cover_str = 0;
    // The suspension sliders' values (front, rear); the level's sliders write them and call
    // the handlers below.
    float slid_left = 0.15f;
    float slid_right = 0.15f;

    void Start() override;
    void Slider_Left();   // front pair's suspension distance <- slid_left
    void Slider_Right();  // rear pair's <- slid_right

private:
    PlayerCarParts* Parts() const;
};

// Places "Car_0" at carPos facing rot degrees when the scene starts.
class CarPosition : public Component {
public:
    Handle<GameObject> car;
    Vec3 carPos{0.0f};
    int rot = 0;

    void Awake() override;
    void Start() override;
};

// What every level and free-roam scene puts on its car (one of MakePlayerCar's): Modifiye on
// the car, DriverInstantiate on the driver's seat, and a CarPosition holding it at its start.
void DressLevelCar(GameObject* car, const Vec3& start, float heading);
// The chosen driver figure in the car's seat (a car without a seat keeps no figure).
void SeatDriver(GameObject* car);

}  // namespace vd
