/*
 * Applies a stored set of garage choices to a car and reports the result to scripts.
 * CarSelection::FromPrefs reads the choices, and DressCar hands each to a setter that changes
 * objects, materials or wheel settings through the handles in PlayerCarParts. The setters skip
 * empty handles and missing materials, so a partly filled car can be dressed too.
 * StandOnSuspension is a separate step that reads the suspension distances already set. The probes
 * at the end read the car's present state, not the stored choices.
 */
#include "garage/car_dressing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "garage/colour_tables.h"
#include "platform/core/game_object.h"
#include "platform/core/probes.h"
#include "platform/render/text_mesh.h"
#include "platform/store/settings_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {

CarSelection CarSelection::FromPrefs() {
    CarSelection s;
    // Each key brings its own default for a choice that was never stored. Values are taken as they
    // are; checks such as the rim style's range happen when they are applied.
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

// Visits every item, switching the others off as well as the chosen one on, so it works from any
// earlier state. Empty handles are skipped but still hold their index, which keeps the catalogue
// order intact.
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

// SetJant only switches rims on, so all styles must go off first or the previous one would stay
// visible too. A style outside 1 to 20 falls back to 0, the stock rims: both -1 and 21 show style
// 0.
void ShowRimStyle(PlayerCarParts& parts, int style) {
    ResetJant(parts);
    SetJant(parts.rims[style >= 1 && style < CarCatalogue::kRimStyles ? style : 0]);
}

void SetBodyColour(PlayerCarParts& parts, int row) {
    if (parts.bodyMaterial) parts.bodyMaterial->SetColor("_Color", ToColor(ColourTables::Body(row)));
}

void SetWindowTint(PlayerCarParts& parts, int row, WindowTable table) {
    // The same row is looked up in a different table for the garage and for a level, so the caller
    // must say where the car stands.
    Rgba8 c = table == WindowTable::Garage ? ColourTables::GarageWindow(row) : ColourTables::LevelWindow(row);
    if (parts.glassMaterial) parts.glassMaterial->SetColor("_Color", ToColor(c));
}

void SetNeonColour(PlayerCarParts& parts, int row) {
    if (parts.neonMaterial) parts.neonMaterial->SetColor("_TintColor", ToColor(ColourTables::Neon(row)));
    // Any other row also switches the neon object on; row 0 leaves its active state as it was.
    if (row != 0) {
        if (GameObject* o = parts.neon.get()) o->SetActive(true);
    }
}

void SetCover(PlayerCarParts& parts, int cover) {
    if (!parts.bodyMaterial) return;
    int i = ClampSelection(cover, static_cast<int>(parts.covers.size()));
    // Index 0 clears the texture without reading the list.
    parts.bodyMaterial->SetTexture("_MainTex", i == 0 ? nullptr : parts.covers[i]);
}

void SetSuspension(PlayerCarParts& parts, Axle axle, float distance) {
    VehicleController* car = parts.vehicle.get();
    if (!car) return;
    // std::clamp would let NaN through, so non-finite values are caught first and become 0.15. A
    // stored 1.4 becomes 1.
    float d = std::isfinite(distance) ? std::clamp(distance, 0.0f, 1.0f) : 0.15f;
    // Wheels 0 and 1 are the front axle, 2 and 3 the rear; both wheels of an axle get the same
    // distance.
    int first = axle == Axle::Front ? 0 : 2;
    car->wheelSettings[first].suspensionDistance = car->wheelSettings[first + 1].suspensionDistance = d;
}

void SetSuspension(PlayerCarParts& parts, float front, float rear) {
    SetSuspension(parts, Axle::Front, front);
    SetSuspension(parts, Axle::Rear, rear);
}

// Places the car at rest over floorY with the given heading, keeping its x and z. It works from
// the current wheelSettings, so suspension changes must come before it; DressCar does not call it.
void StandOnSuspension(VehicleController& car, float floorY, float heading) {
    const auto& w = car.wheelSettings;
    // Left and right are averaged, so the pose has pitch but no roll.
    float front = 0.5f * (w[0].suspensionDistance + w[1].suspensionDistance);
    float rear = 0.5f * (w[2].suspensionDistance + w[3].suspensionDistance);
    float wheelbase = 0.5f * (w[0].position.z + w[1].position.z - w[2].position.z - w[3].position.z);
    // A higher front tips the nose up, which is a turn about the car's right (-x in these angles).
    float pitch = wheelbase > 0 ? -glm::degrees(std::atan((front - rear) / wheelbase)) : 0.0f;
    // The mounts' average height, negative when they lie below the car's origin, so subtracting it
    // raises the body. With the floor at 0, radius 0.35, both distances 0.2 and mounts at -0.1, y
    // is 0.65. Wheel 0's radius stands for all four.
    float mountBelow = 0.25f * (w[0].position.y + w[1].position.y + w[2].position.y + w[3].position.y);
    float y = floorY + w[0].radius + 0.5f * (front + rear) - mountBelow;
    car.transform().SetPose({car.transform().position().x, y, car.transform().position().z}, EulerDegrees(Vec3(pitch, heading, 0)));
    // The controller poses the wheels from these at its next step; a kinematic car's springs
    // are never worked out, so they keep what is set here.
    for (Wheel& wheel : car.wheels) wheel.springLength = std::max(0.0f, wheel.settings().suspensionDistance);
}

// A non-finite angle counts as 0. For v = 5 on the front axle, wheel 0 turns by -5 and wheel 1 by
// 5, while both camber settings become -5.
void SetCamber(PlayerCarParts& parts, Axle axle, float v) {
    if (!std::isfinite(v)) v = 0;
    VehicleController* car = parts.vehicle.get();
    int first = axle == Axle::Front ? 0 : 2;
    for (int i = first; i < first + 2; ++i) {
        // Wheels 0 and 2 sit on the left: -v about forward there, +v on the right.
        float turn = i % 2 == 0 ? -v : v;
        // The package draws camber as "top outwards" per side; ours tucks tops in.
        if (car) car->wheelSettings[i].camber = -v;
        // The visual is turned even when the car has no vehicle controller.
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
    // A level car's list is empty, and its single spawned driver is left alone.
    if (!parts.drivers.empty()) ShowOnly(parts.drivers, s.driver);
    SetCover(parts, s.cover);
    SetSuspension(parts, s.susOn, s.susArka);
    SetCamber(parts, s.camberOn, s.camberArka);
    SetPlate(parts, s.plaka);
}

namespace {

// The first car tagged Player wins; with none in the scene the result is null and the probes
// return no value.
PlayerCarParts* DressedCar() {
    for (CarParts* c : FindObjectsOfType<CarParts>()) {
        if (c->gameObject().CompareTag("Player")) return &c->parts;
    }
    return nullptr;
}

// The shown items' indices joined by "+" ("3", "0+3"), or "none".
std::string Shown(const std::vector<Handle<GameObject>>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        GameObject* o = items[i].get();
        if (o && o->activeSelf()) out += (out.empty() ? "" : "+") + std::to_string(i);
    }
    return out.empty() ? "none" : out;
}

// Rim styles with any rim shown: "3" when all four of style 3 are, "3:2" for two of them.
std::string ShownRims(const PlayerCarParts& p) {
    std::string out;
    for (std::size_t s = 0; s < p.rims.size(); ++s) {
        int n = 0;
        // Counts the shown rims of one style, an empty handle counting as hidden. Style 0 complete
        // with two rims of style 3 reads "0+3:2", which exposes a mix that ShowRimStyle would not
        // leave.
        for (const auto& r : p.rims[s].jant) n += r.get() && r.get()->activeSelf();
        if (n == 0) continue;
        out += (out.empty() ? "" : "+") + std::to_string(s) + (n == 4 ? "" : ":" + std::to_string(n));
    }
    return out.empty() ? "none" : out;
}

// A colour as the four bytes it was set from: "255,48,48,100".
std::string Bytes(const Vec4& c) {
    std::string out;
    // Rounded, not truncated: a byte divided by 255 and multiplied back can land just under the
    // whole number and would lose one.
    for (int i = 0; i < 4; ++i) out += (i ? "," : "") + std::to_string(static_cast<int>(std::lround(c[i] * 255.0f)));
    return out;
}

// Read-outs of how the player's car is dressed (the garage car in the menu, the level car in a
// level), as "car.NAME".
std::vector<std::pair<std::string, Probes::Reader>> DressedCarProbes() {
    std::vector<std::pair<std::string, Probes::Reader>> list;
    // Wraps a reader so that the car is looked up again at each read, which keeps the probe valid
    // when the scene's car changes. The inner function holds its own copy of read, since it
    // outlives this call; list is used only while the list is being built.
    auto Car = [&list](const std::string& name, std::function<std::optional<std::string>(PlayerCarParts&)> read) {
        list.emplace_back("car." + name, [read]() -> std::optional<std::string> {
            PlayerCarParts* p = DressedCar();
            if (!p) return std::nullopt;
            return read(*p);
        });
    };
    Car("rims", [](PlayerCarParts& p) { return ShownRims(p); });
    Car("spoiler", [](PlayerCarParts& p) { return Shown(p.spoilers); });
    Car("decal", [](PlayerCarParts& p) { return Shown(p.decals); });
    Car("detail", [](PlayerCarParts& p) { return Shown(p.details); });
    Car("detailon", [](PlayerCarParts& p) { return Shown(p.detailOns); });
    Car("exhaust", [](PlayerCarParts& p) { return Shown(p.exhausts); });
    Car("body", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (!p.bodyMaterial) return std::nullopt;
        return Bytes(p.bodyMaterial->GetColor("_Color"));
    });
    Car("glass", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (!p.glassMaterial) return std::nullopt;
        return Bytes(p.glassMaterial->GetColor("_Color"));
    });
    Car("neon", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (!p.neonMaterial) return std::nullopt;
        return Bytes(p.neonMaterial->GetColor("_TintColor"));
    });
    Car("neonShown", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (GameObject* o = p.neon.get()) return ProbeText(o->activeSelf());
        return std::nullopt;
    });
    // The cover's catalogue index, 0 for none, -1 for a texture that is no cover.
    Car("cover", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (!p.bodyMaterial) return std::nullopt;
        const Image* t = p.bodyMaterial->mainTexture().image;
        if (!t) return ProbeText(0);
        // Entry 0 is the null "no cover", already answered above. Images are compared by address,
        // not by content.
        for (std::size_t i = 1; i < p.covers.size(); ++i) {
            if (p.covers[i] == t) return ProbeText(static_cast<int>(i));
        }
        return ProbeText(-1);
    });
    // The figures shown on the driver's seat, by name.
    Car("driver", [](PlayerCarParts& p) -> std::optional<std::string> {
        // Reads the seat's children instead of parts.drivers, which a level car leaves empty. A
        // missing seat gives no value, an existing seat with nobody shown gives "none".
        GameObject* seat = p.driverSeat.get();
        if (!seat) return std::nullopt;
        std::string out;
        for (Transform* t : seat->transform().children()) {
            if (t->gameObject().activeSelf()) out += (out.empty() ? "" : "+") + t->gameObject().name();
        }
        return out.empty() ? "none" : out;
    });
    Car("plate", [](PlayerCarParts& p) -> std::optional<std::string> {
        if (TextMesh* t = p.plateFrontText.get()) return t->text();
        return std::nullopt;
    });
    for (int i = 0; i < 4; ++i) {
        std::string w = "wheel[" + std::to_string(i) + "].";
        Car(w + "z", [i](PlayerCarParts& p) -> std::optional<std::string> {
            GameObject* o = p.wheels[static_cast<std::size_t>(i)].get();
            if (!o) return std::nullopt;
            float z = o->transform().localEulerAngles().z;
            // Angles above 180 are brought back to negative ones, so a wheel turned by -5 reads -5
            // even if the angle comes back as 355.
            return ProbeText(z > 180 ? z - 360 : z);
        });
        Car(w + "camber", [i](PlayerCarParts& p) -> std::optional<std::string> {
            if (VehicleController* v = p.vehicle.get()) return ProbeText(v->wheelSettings[static_cast<std::size_t>(i)].camber);
            return std::nullopt;
        });
        Car(w + "suspension", [i](PlayerCarParts& p) -> std::optional<std::string> {
            if (VehicleController* v = p.vehicle.get()) return ProbeText(v->wheelSettings[static_cast<std::size_t>(i)].suspensionDistance);
            return std::nullopt;
        });
    }
    return list;
}

// Building the list needs no car, as its readers search for one only when called.
const ProbeList kProbes{DressedCarProbes()};

}  // namespace

}  // namespace vd
