#pragma once
#include <cmath>

#include "../physics/physics_fixture.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"

// Flat asphalt (grip 1) with the default road car standing on it, settled.
class VehicleTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = Ground();
        carObject = vd::MakeRoadCar(world, "Car_0", vd::Vec3(0, 0.6f, 0));
        car = carObject->GetComponent<vd::VehicleController>();
        Seconds(1.5);
    }
    vd::Rigidbody& body() { return *car->rigidbody(); }
    vd::Vec3 position() { return carObject->transform().position(); }
    // Sends the car off at a speed with its wheels already rolling.
    void Launch(float speed) {
        body().SetVelocity(carObject->transform().forward() * speed);
        for (vd::Wheel& w : car->wheels) w.angularVelocity = speed / w.settings().radius;
    }
    void Drive(float steer, float throttle, float brake, float handbrake) {
        car->steerInput = steer;
        car->throttleInput = throttle;
        car->brakeInput = brake;
        car->handbrakeInput = handbrake;
    }
    float Heading() { return carObject->transform().eulerAngles().y; }

    vd::GameObject* ground = nullptr;
    vd::GameObject* carObject = nullptr;
    vd::VehicleController* car = nullptr;
};
