/*
 * Gives the garage tests a world with ground, a settings store of their own and a car built on
 * request, plus two helpers that read which item of a part list is shown. Tests can fill the store
 * before they call MakeCar.
 */
#pragma once
#include <memory>

#include "../physics/physics_fixture.h"
#include "content/player_car.h"
#include "platform/store/settings_store.h"

// The player car standing on flat ground, with a fresh in-memory settings store.
class CarTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        vd::Prefs::Use(&store);
        Ground();
    }
    void TearDown() override {
        // Prefs holds a pointer to the store member, so it is detached before the fixture goes
        // away.
        vd::Prefs::Use(nullptr);
        PhysicsTest::TearDown();
    }
    vd::GameObject* MakeCar() {
        // Another call repoints car and parts but does not destroy the earlier car.
        car = vd::MakePlayerCar(world, vd::Vec3(0, 0.6f, 0), 0);
        parts = vd::FindCarParts(car);
        return car;
    }
    vd::VehicleController& controller() { return *parts->vehicle.get(); }

    vd::SettingsStore store{""};
    vd::GameObject* car = nullptr;
    vd::PlayerCarParts* parts = nullptr;
};

inline int ShownCount(const std::vector<vd::Handle<vd::GameObject>>& items) {
    int n = 0;
    for (const auto& h : items) n += h.get() && h->activeSelf() ? 1 : 0;
    return n;
}

// Gives the first active item, or -1 for none. Later ones go unnoticed, so pair it with
// ShownCount.
inline int ShownIndex(const std::vector<vd::Handle<vd::GameObject>>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() && items[i]->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}
