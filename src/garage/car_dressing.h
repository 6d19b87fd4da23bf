#pragma once
// Turns the garage selections into the look of a car made by MakePlayerCar. The garage car in
// the menu and the level car share these steps; only the window tint table differs.
#include <string>
#include <vector>

#include "controls/player_car_parts.h"

namespace vd {

struct CarSelection {
    int jant = 0, renk = 0, renkCam = 0, neon = 0, spoyler = 0, decal = 0, detail = 0, detailon = 0, cover = 0,
        egzoz = 0, driver = 0;
    float susOn = 0.15f, susArka = 0.15f, camberOn = 0, camberArka = 0;
    std::string plaka = "VELMORA GAMES";

    // Every selection key read with its default.
    static CarSelection FromPrefs();
};

enum class WindowTable { Garage, Level };

// Hides every item but `index` (a stored index outside the list shows item 0).
void ShowOnly(const std::vector<Handle<GameObject>>& items, int index);
// The garage's rim steps: hide every rim of every style; show the four of one style (a
// preview shows a style without hiding the applied one first).
void ResetJant(PlayerCarParts& parts);
void SetJant(const FourJants& rims);
// ResetJant, then SetJant with `style` (outside 1..20: style 0).
void ShowRimStyle(PlayerCarParts& parts, int style);
void SetBodyColour(PlayerCarParts& parts, int row);
void SetWindowTint(PlayerCarParts& parts, int row, WindowTable table);
// Row 0 clears the colour and leaves the underglow object as it is; other rows colour it and
// switch it on.
void SetNeonColour(PlayerCarParts& parts, int row);
// 0 (or an index without a texture) clears the body's main texture.
void SetCover(PlayerCarParts& parts, int cover);
enum class Axle { Front, Rear };  // wheels 0 and 1, wheels 2 and 3
// A distance outside 0..1 m is held at the nearer end.
void SetSuspension(PlayerCarParts& parts, Axle axle, float distance);
void SetSuspension(PlayerCarParts& parts, float front, float rear);
// A car shown standing (kinematic, no springs at work) on a floor at height floorY, turned to
// heading degrees: each axle stands its suspension's whole travel above its wheels, and the
// wheels on the floor, so the garage's setting reads as ride height from lowest to highest.
void StandOnSuspension(VehicleController& car, float floorY, float heading);
// Degrees; the left wheel of the pair turns by -v about its forward axis, the right by +v,
// replacing any camber set before. Positive values tuck the tops of the wheels in.
void SetCamber(PlayerCarParts& parts, Axle axle, float v);
void SetCamber(PlayerCarParts& parts, float front, float rear);
void SetPlate(PlayerCarParts& parts, const std::string& text);

// Everything above, and the parts of every category: exactly one item shown in each (the
// driver figures too, on a car that carries them all).
void DressCar(PlayerCarParts& parts, const CarSelection& selection, WindowTable table);

}  // namespace vd
