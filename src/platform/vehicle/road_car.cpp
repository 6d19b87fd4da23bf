/*
 * Builds the car's object and components, then links one child per wheel to the controller by
 * handle, so that PlaceVisuals can pose it after each physics step.
 */
#include "platform/vehicle/road_car.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

GameObject* MakeRoadCar(World& world, std::string name, const Vec3& position, float headingDegrees) {
    GameObject* car = world.CreateObject(std::move(name));
    car->transform().SetPose(position, EulerDegrees(Vec3(0, headingDegrees, 0)));
    car->AddComponent<Rigidbody>();
    auto* body = car->AddComponent<BoxCollider>();
    body->size = Vec3(1.8f, 0.6f, 4.3f);
    body->center = Vec3(0, 0.3f, 0);
    auto* cabin = car->AddComponent<BoxCollider>();
    cabin->size = Vec3(1.5f, 0.55f, 2.2f);
    // Spans heights 0.605 to 1.155, just clear of the body box, which ends at 0.6.
    cabin->center = Vec3(0, 0.88f, -0.2f);
    auto* controller = car->AddComponent<VehicleController>();
    // Must keep the order of the controller's wheelSettings: left before right, front axle (+z)
    // before rear.
    const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (std::size_t i = 0; i < controller->wheels.size(); ++i) {
        GameObject* wheel = world.CreateObject(names[i], car);
        // Only a starting place: PlaceVisuals later drops it by the spring length.
        wheel->transform().SetLocalPosition(controller->wheelSettings[i].position);
        controller->wheels[i].visual = wheel->handle();
    }
    return car;
}

}  // namespace vd
