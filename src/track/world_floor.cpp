/*
 * Each physics step either puts a fallen car back at the last remembered road pose or, when the
 * car stands well, remembers a new one. Start stores the first pose because a rescue uses whatever
 * is stored, without checking that a road was ever reached.
 */
#include "track/world_floor.h"

#include <string>

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {

VehicleController* WorldFloor::Car() const { return gameObject().GetComponent<VehicleController>(); }

void WorldFloor::Remember(const VehicleController& car) {
    const Transform& t = car.transform();
    roadPosition = t.position();
    roadHeading = t.eulerAngles().y;
}

void WorldFloor::Start() {
    // Where the level put the car is the first safe place, whatever it stands on.
    if (VehicleController* car = Car()) Remember(*car);
}

void WorldFloor::FixedUpdate() {
    VehicleController* car = Car();
    Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!body) return;
    const Transform& t = car->transform();
    if (t.position().y < floorHeight) {
        // Only the heading was kept, so pitch and roll from the fall become zero.
        body->MoveRotation(EulerDegrees(Vec3(0, roadHeading, 0)));
        body->MovePosition(roadPosition + Vec3(0, dropHeight, 0));
        car->Halt();
        ++rescues;
        Log::Info("The car fell below the world; back on the road at " + std::to_string(roadPosition.x) + ", " +
                  std::to_string(roadPosition.z));
        return;
    }
    // An up.y of 0.9 allows about 26 degrees of tilt; one wheel in the air or off the asphalt
    // keeps the older pose.
    bool onRoad = t.up().y > 0.9f;
    for (const Wheel& w : car->wheels) onRoad = onRoad && w.grounded && w.groundKind == GroundKind::Asphalt;
    if (onRoad) Remember(*car);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"WorldFloor.rescues", FieldProbe(&WorldFloor::rescues)},
};
}  // namespace

}  // namespace vd
