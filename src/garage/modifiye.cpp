/*
 * Dresses the level car from the stored selections and sets it at its start. DressLevelCar only
 * adds components and fills in the pose; Modifiye::Start and CarPosition::Start do the work, so
 * carPos and rot must be set before CarPosition starts.
 */
#include "garage/modifiye.h"

#include <cmath>

#include "garage/car_dressing.h"
#include "garage/driver_instantiate.h"
#include "content/player_car.h"
#include "platform/core/world.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "progress/keys.h"

namespace vd {

PlayerCarParts* Modifiye::Parts() const {
    CarParts* c = GetComponent<CarParts>();
    return c ? &c->parts : nullptr;
}

void Modifiye::Start() {
    CarSelection s = CarSelection::FromPrefs();
    plakaString = s.plaka;
    slid_right = s.susArka;
    slid_left = s.susOn;
    renk_str = s.renk;
    neon_str = s.neon;
    cover_str = s.cover;
    camRenk_str = s.renkCam;
    jant_str = s.jant;
    spoyler_str = s.spoyler;
    decal_str = s.decal;
    detail_str = s.detail;
    detailon_str = s.detailon;
    egzoz_str = s.egzoz;
    // The fields above are filled first, so the sliders hold the stored values even when the
    // object has no CarParts and nothing is dressed.
    PlayerCarParts* parts = Parts();
    if (!parts) return;
    // The car comes with its stock parts shown, so each category hides the rest as it shows
    // the stored one: a bought spoiler replaces the stock lip rather than joining it.
    DressCar(*parts, s, WindowTable::Level);
}

void Modifiye::Slider_Left() {
    if (PlayerCarParts* parts = Parts()) SetSuspension(*parts, Axle::Front, slid_left);
}

void Modifiye::Slider_Right() {
    if (PlayerCarParts* parts = Parts()) SetSuspension(*parts, Axle::Rear, slid_right);
}

void CarPosition::Awake() {
    // The car is looked up by name and replaces any handle set earlier, so only an object named
    // "Car_0" is placed; without one, Start does nothing.
    GameObject* o = GameObject::Find("Car_0");
    car = o ? o->handle() : Handle<GameObject>();
}

void CarPosition::Start() {
    GameObject* o = car.get();
    if (!o) return;
    Quat q = EulerDegrees(Vec3(0, static_cast<float>(rot), 0));
    o->transform().SetPose(carPos, q);
    // An active body is given the pose as well as the transform, and its speeds are zeroed so that
    // it starts at rest.
    if (auto* body = o->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) {
        body->MovePosition(carPos);
        body->MoveRotation(q);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
}

// A null car, a car without parts and a car without a seat all end in a null seat, and nothing is
// added.
void SeatDriver(GameObject* car) {
    PlayerCarParts* parts = car ? FindCarParts(car) : nullptr;
    if (GameObject* seat = parts ? parts->driverSeat.get() : nullptr) seat->AddComponent<DriverInstantiate>();
}

void DressLevelCar(GameObject* car, const Vec3& start, float heading) {
    if (!car) return;
    car->AddComponent<Modifiye>();
    SeatDriver(car);
    auto* place = car->world().CreateObject("CarPosition")->AddComponent<CarPosition>();
    place->carPos = start;
    // CarPosition holds whole degrees, so the heading is rounded rather than cut: 89.6 becomes 90,
    // where a bare cast gives 89.
    place->rot = static_cast<int>(std::lround(heading));
}

}  // namespace vd
