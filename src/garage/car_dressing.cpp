#include "garage/car_dressing.h"

#include <algorithm>
#include <cmath>

#include "garage/colour_tables.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

CarSelection CarSelection::FromPrefs() {
    CarSelection s;
    auto i = [](const IntKey& k) { return Prefs::GetInt(k.name, k.def); };
    auto f = [](const FloatKey& k) { return Prefs::GetFloat(k.name, k.def); };
    s.jant = i(Keys::jant);
    s.renk = i(Keys::renk);
    s.renkCam = i(Keys::renkCam);
    s.neon = i(Keys::neon);
    s.spoyler = i(Keys::spoyler);
    s.decal = i(Keys::decal);
    s.detail = i(Keys::detail);
    s.detailon = i(Keys::detailon);
    s.cover = i(Keys::cover);
    s.egzoz = i(Keys::egzoz);
    s.driver = i(Keys::driver);
    s.susOn = f(Keys::susOn);
    s.susArka = f(Keys::susArka);
    s.camberOn = f(Keys::camberOn);
    s.camberArka = f(Keys::camberArka);
    s.plaka = Prefs::GetString(Keys::plaka.name, Keys::plaka.def);
    return s;
}

void ShowOnly(const std::vector<Handle<GameObject>>& items, int index) {
    int shown = ClampSelection(index, static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (GameObject* o = items[i].get()) o->SetActive(static_cast<int>(i) == shown);
    }
}

void ResetJant(PlayerCarParts& parts) {
    for (const FourJants& style : parts.rims) {
        for (const auto& rim : style.jant) {
            if (GameObject* o = rim.get()) o->SetActive(false);
        }
    }
}

void SetJant(const FourJants& rims) {
    for (const auto& rim : rims.jant) {
        if (GameObject* o = rim.get()) o->SetActive(true);
    }
}

void ShowRimStyle(PlayerCarParts& parts, int style) {
    ResetJant(parts);
    SetJant(parts.rims[style >= 1 && style < CarCatalogue::kRimStyles ? style : 0]);
}

void SetBodyColour(PlayerCarParts& parts, int row) {
    if (parts.bodyMaterial) parts.bodyMaterial->SetColor("_Color", ToColor(ColourTables::Body(row)));
}

void SetWindowTint(PlayerCarParts& parts, int row, WindowTable table) {
    Rgba8 c = table == WindowTable::Garage ? ColourTables::GarageWindow(row) : ColourTables::LevelWindow(row);
    if (parts.glassMaterial) parts.glassMaterial->SetColor("_Color", ToColor(c));
}

void SetNeonColour(PlayerCarParts& parts, int row) {
    if (parts.neonMaterial) parts.neonMaterial->SetColor("_TintColor", ToColor(ColourTables::Neon(row)));
    if (row != 0) {
        if (GameObject* o = parts.neon.get()) o->SetActive(true);
    }
}

void SetCover(PlayerCarParts& parts, int cover) {
    if (!parts.bodyMaterial) return;
    int i = ClampSelection(cover, static_cast<int>(parts.covers.size()));
    parts.bodyMaterial->SetTexture("_MainTex", i == 0 ? nullptr : parts.covers[i]);
}

void SetSuspension(PlayerCarParts& parts, Axle axle, float distance) {
    VehicleController* car = parts.vehicle.get();
    if (!car) return;
    float d = std::isfinite(distance) ? std::clamp(distance, 0.0f, 1.0f) : 0.15f;
    int first = axle == Axle::Front ? 0 : 2;
    car->wheelSettings[first].suspensionDistance = car->wheelSettings[first + 1].suspensionDistance = d;
}

void SetSuspension(PlayerCarParts& parts, float front, float rear) {
    SetSuspension(parts, Axle::Front, front);
    SetSuspension(parts, Axle::Rear, rear);
}

void SetCamber(PlayerCarParts& parts, Axle axle, float v) {
    if (!std::isfinite(v)) v = 0;
    VehicleController* car = parts.vehicle.get();
    int first = axle == Axle::Front ? 0 : 2;
    for (int i = first; i < first + 2; ++i) {
        // Wheels 0 and 2 sit on the left: -v about forward there, +v on the right.
        float turn = i % 2 == 0 ? -v : v;
        // The package draws camber as "top outwards" per side; ours tucks tops in.
        if (car) car->wheelSettings[i].camber = -v;
        if (GameObject* w = parts.wheels[i].get()) w->transform().SetLocalEulerAngles({0, 0, turn});
    }
}

void SetCamber(PlayerCarParts& parts, float front, float rear) {
    SetCamber(parts, Axle::Front, front);
    SetCamber(parts, Axle::Rear, rear);
}

void SetPlate(PlayerCarParts& parts, const std::string& text) {
    if (TextMesh* t = parts.plateFrontText.get()) t->SetText(text);
    if (TextMesh* t = parts.plateBackText.get()) t->SetText(text);
}

void DressCar(PlayerCarParts& parts, const CarSelection& s, WindowTable table) {
    ShowRimStyle(parts, s.jant);
    SetBodyColour(parts, s.renk);
    SetWindowTint(parts, s.renkCam, table);
    SetNeonColour(parts, s.neon);
    ShowOnly(parts.spoilers, s.spoyler);
    ShowOnly(parts.decals, s.decal);
    ShowOnly(parts.details, s.detail);
    ShowOnly(parts.detailOns, s.detailon);
    ShowOnly(parts.exhausts, s.egzoz);
    if (!parts.drivers.empty()) ShowOnly(parts.drivers, s.driver);
    SetCover(parts, s.cover);
    SetSuspension(parts, s.susOn, s.susArka);
    SetCamber(parts, s.camberOn, s.camberArka);
    SetPlate(parts, s.plaka);
}

}  // namespace vd
