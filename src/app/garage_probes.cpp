// Read-outs of how the player's car is dressed (the garage car in the menu, the level car in a
// level), and of the garage's turntable and remembered rims.
#include <cmath>
#include <string>

#include "app/probes.h"
#include "controls/player_car_parts.h"
#include "content/player_car.h"
#include "menu/menu.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {

// Searches anew at each call, so no pointer outlives a scene change. The result points into the
// component and is good only while that component lives; null means no tagged car is present.
PlayerCarParts* DressedCar() {
    for (CarParts* c : FindObjectsOfType<CarParts>()) {
        if (c->gameObject().CompareTag("Player")) return &c->parts;
    }
    return nullptr;
}

// The shown items' indices joined by "+" ("3", "0+3"), or "none".
std::string Shown(const std::vector<Handle<GameObject>>& items) {
    // Empty and hidden slots are skipped but still counted, so the numbers stay positions in the
    // list.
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
        // Counts the shown rims of one style. With all four of style 1 and two of style 3 shown,
        // the result is "1+3:2"; a style with none is left out.
        int n = 0;
        for (const auto& r : p.rims[s].jant) n += r.get() && r.get()->activeSelf();
        if (n == 0) continue;
        out += (out.empty() ? "" : "+") + std::to_string(s) + (n == 4 ? "" : ":" + std::to_string(n));
    }
    return out.empty() ? "none" : out;
}

// A colour as the four bytes it was set from: "255,48,48,100".
std::string Bytes(const Vec4& c) {
    std::string out;
    // Rounding matters: 48 stored as 48/255 in a float may come back slightly under 48, and a
    // plain cast would cut it to 47.
    for (int i = 0; i < 4; ++i) out += (i ? "," : "") + std::to_string(static_cast<int>(std::lround(c[i] * 255.0f)));
    return out;
}

// Registers a reading under "car." and looks the car up when the probe is read, not when it is
// registered. Without a car there is no value, which differs from the "none" that a bare car
// gives.
void Car(const std::string& name, std::function<std::optional<std::string>(PlayerCarParts&)> read) {
    Probes::Register("car." + name, [read]() -> std::optional<std::string> {
        PlayerCarParts* p = DressedCar();
        if (!p) return std::nullopt;
        return read(*p);
    });
}

}  // namespace

// Can run before a menu or car exists, since the registered functions hold no objects. The "car."
// names share one space with those of RegisterGameProbes, so a new name must not repeat one from
// there. Those find the car by its VehicleController, these by its CarParts, so on an object with
// one of the two only half of the names answer.
void RegisterGarageProbes() {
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
    // The neon colour sits in "_TintColor", unlike body and glass, which use "_Color". It can be
    // read while the neon is hidden; neonShown tells whether it is on.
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
        // Starts at 1 because 0 already stands for no texture. Covers are matched by pointer, so
        // an equal picture held in another Image object counts as no cover and gives -1.
        for (std::size_t i = 1; i < p.covers.size(); ++i) {
            if (p.covers[i] == t) return ProbeText(static_cast<int>(i));
        }
        return ProbeText(-1);
    });
    // The figures shown on the driver's seat, by name.
    Car("driver", [](PlayerCarParts& p) -> std::optional<std::string> {
        GameObject* seat = p.driverSeat.get();
        // A missing seat gives no value, while a seat with nobody shown gives "none".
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
    // Each wheel gets three probes, such as "car.wheel[0].camber". The lambdas capture i by value
    // because they are called long after the loop has ended.
    for (int i = 0; i < 4; ++i) {
        std::string w = "wheel[" + std::to_string(i) + "].";
        Car(w + "z", [i](PlayerCarParts& p) -> std::optional<std::string> {
            GameObject* o = p.wheels[static_cast<std::size_t>(i)].get();
            if (!o) return std::nullopt;
            float z = o->transform().localEulerAngles().z;
            // Brings the angle to both sides of zero: 350 reads as -10, so a slight lean either
            // way stays a small number.
            return ProbeText(z > 180 ? z - 360 : z);
        });
        Car(w + "camber", [i](PlayerCarParts& p) -> std::optional<std::string> {
            // Read from the controller's settings, not from the wheel object's rotation, so it
            // answers even when that wheel object is missing.
            if (VehicleController* v = p.vehicle.get()) return ProbeText(v->wheelSettings[static_cast<std::size_t>(i)].camber);
            return std::nullopt;
        });
        Car(w + "suspension", [i](PlayerCarParts& p) -> std::optional<std::string> {
            if (VehicleController* v = p.vehicle.get()) return ProbeText(v->wheelSettings[static_cast<std::size_t>(i)].suspensionDistance);
            return std::nullopt;
        });
    }

    // The garage's turntable heading (-180..180) and the rim style a refused purchase goes back to.
    Probes::Register("Menu.platform.y", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        GameObject* p = m ? m->platform.get() : nullptr;
        if (!p) return std::nullopt;
        // remainder picks the nearest turn: 350 becomes -10 and 170 stays 170.
        float y = std::remainder(p->transform().eulerAngles().y, 360.0f);
        // Flattens rounding noise around zero, so a heading of -0.0001 reads as a plain 0.
        return ProbeText(std::fabs(y) < 1e-3f ? 0.0f : y);
    });
    Probes::Register("Menu.lastJant", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m) return std::nullopt;
        for (std::size_t s = 0; s < m->allJants.size(); ++s) {
            // A style is recognised by its first rim. The null test on the remembered rim comes
            // first, because an empty one would otherwise equal a style whose first slot is empty
            // too and report that style.
            if (m->lastJant[0].get() && m->allJants[s].jant[0].get() == m->lastJant[0].get()) return ProbeText(static_cast<int>(s));
        }
        // Either no rim is remembered or it belongs to none of the styles.
        return ProbeText(-1);
    });
    Probes::Register("Menu.slid_left", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m || !m->slid_left.get()) return std::nullopt;
        return ProbeText(m->slid_left.get()->value());
    });
    Probes::Register("Menu.slid_right", []() -> std::optional<std::string> {
        Menu* m = FindObjectOfType<Menu>(true);
        if (!m || !m->slid_right.get()) return std::nullopt;
        return ProbeText(m->slid_right.get()->value());
    });
}

}  // namespace vd
