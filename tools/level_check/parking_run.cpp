#include "parking_run.h"

#include <cmath>

#include "content/parking_content.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "parking_autopilot.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"
#include "track/track_triggers.h"

namespace vd {
namespace {

// Remembers what the car hit, for the report.
class HitRecorder : public Component {
public:
    std::string hit;
    void OnCollisionEnter(Collision& c) override {
        if (hit.empty() && c.tag() == "engel") {
            Vec3 p = c.gameObject().transform().position();
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s at (%.1f, %.1f)", c.gameObject().name().c_str(), p.x, p.z);
            hit = buf;
        }
    }
};

}  // namespace

ParkingRunResult RunParkingLevel(const ParkingLevel& level) {
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    steer::wheelAngle = 0;

    ParkingRunResult r;
    World world;
    world.MakeCurrent();
    PhysicsWorld physics;
    physics.MakeCurrent();
    Engine engine(world);
    engine.AddSystem(&physics);

    GameObject* ground = world.CreateObject("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

    GameObject* car = MakeRoadCar(world, "Car_0", {level.start.x, 0.45f, level.start.z}, level.start.heading);
    car->SetTag("Player");
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<CollisionDetect>();
    auto* hits = car->AddComponent<HitRecorder>();
    auto* pilot = car->AddComponent<ParkingAutopilot>();
    pilot->route = level.route;
    pilot->car = car->GetComponent<VehicleController>()->HandleAs<VehicleController>();

    Instantiate(ParkingLevelPrefab(level), nullptr, Vec3(0.0f), QuatIdentity());

    GameObject* finish = world.FindPath("finish");
    auto* body = car->GetComponent<Rigidbody>();
    const double dt = 1.0 / 60.0;
    float timeLeft = level.time;
    // A second to settle on the springs before the clock matters, as the level's start does.
    while (timeLeft > 0) {
        engine.RunFrame(dt);
        timeLeft -= static_cast<float>(dt);
        if (CollisionDetect::gameOver) {
            Vec3 c = car->transform().position();
            char buf[200];
            std::snprintf(buf, sizeof buf, "touched an obstacle (%s) in run %d, car at (%.1f, %.1f) heading %.0f",
                          hits->hit.c_str(), pilot->run(), c.x, c.z, car->transform().eulerAngles().y);
            r.fault = buf;
            break;
        }
        Vec3 c = car->transform().position();
        Vec3 f = finish->transform().position();
        bool inside = std::fabs(c.x - f.x) < 0.8f && std::fabs(c.z - f.z) < 0.8f;
        if (inside && glm::length(body->velocity()) < 0.1f) {
            r.won = true;
            r.timeLeft = timeLeft;
            r.stars = timeLeft > 20 ? 3 : (timeLeft > 6 ? 2 : 1);
            break;
        }
    }
    if (!r.won && r.fault.empty()) {
        Vec3 c = car->transform().position();
        Vec3 f = finish->transform().position();
        char buf[160];
        std::snprintf(buf, sizeof buf, "time ran out in run %d, %.2f m from the bay (dx %.2f, dz %.2f)",
                      pilot->run(), std::hypot(c.x - f.x, c.z - f.z), c.x - f.x, c.z - f.z);
        r.fault = buf;
    }
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    steer::wheelAngle = 0;
    world.ClearScene();
    return r;
}

}  // namespace vd
