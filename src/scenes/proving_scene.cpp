/*
 * Builds a physics test track and drives its player car from the keyboard. BuildProvingScene lays
 * out ground, obstacles, a traffic loop with lights and the car, then calls the optional visuals
 * hook last, when the objects it may dress exist. Each frame ProvingKeyboard turns held keys into
 * the static pedal values and the steering angle, and OnDisable resets them. The two halves meet
 * through the "Player" tag, by which the keyboard finds the car to read its speed.
 */
#include "scenes/proving_scene.h"

#include <algorithm>
#include <string>

#include "controls/button_ic.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_camera_rig.h"
#include "platform/vehicle/vehicle_controller.h"
#include "track/world_floor.h"

namespace vd {
namespace {

// The size goes to the collider and not to the transform's scale, and the position is the box's
// centre. With no tag given, the object keeps its default one.
GameObject* Block(World& w, const char* name, const Vec3& pos, const Vec3& size, const char* tag = nullptr) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    if (tag) o->SetTag(tag);
    return o;
}

// A light group with its three lamps and the red-light zone across its approach.
TrafficLightGroup* LightGroup(World& w, const char* name, const Vec3& zoneCenter, const Vec3& zoneSize) {
    GameObject* o = w.CreateObject(name);
    auto* group = o->AddComponent<TrafficLightGroup>();
    group->greenLamps.push_back(w.CreateObject("Lamp_Green", o)->handle());
    group->yellowLamps.push_back(w.CreateObject("Lamp_Yellow", o)->handle());
    group->redLamps.push_back(w.CreateObject("Lamp_Red", o)->handle());
    GameObject* zone = w.CreateObject("RedLightZone");
    zone->transform().SetParent(&o->transform());
    zone->transform().SetPosition(zoneCenter);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = zoneSize;
    // A trigger reports cars entering the zone without blocking them.
    box->isTrigger = true;
    group->redLightZones.push_back(zone->handle());
    return group;
}

}  // namespace

void BuildProvingScene(World& w) {
    // The ground is one triangle pair: a box this large would lose precision in Bullet.
    GameObject* ground = w.CreateObject("Ground");
    auto* floor = ground->AddComponent<MeshCollider>();
    const float e = 300;
    floor->vertices = {{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}};
    // Both triangles are wound so that (second - first) x (third - first) points up; for 0, 2, 1
    // its y is 2e * 2e. Reordering the indices would turn that face downwards.
    floor->indices = {0, 2, 1, 0, 3, 2};

    // The box is 1 high and centred at -0.48, so its top lies at 0.02, just above the asphalt at
    // 0. Wheels therefore rest on the patch and meet its ground kind and friction.
    GameObject* dirt = Block(w, "OffRoad", Vec3(-80, -0.48f, 0), Vec3(40, 1, 40));
    auto* dirtBox = dirt->GetComponent<BoxCollider>();
    dirtBox->groundKind = GroundKind::OffRoad;
    dirtBox->friction = 0.7f;

    Block(w, "Wall_N", Vec3(0, 1.5f, e), Vec3(2 * e, 3, 2), "engel");
    Block(w, "Wall_S", Vec3(0, 1.5f, -e), Vec3(2 * e, 3, 2), "engel");
    Block(w, "Wall_E", Vec3(e, 1.5f, 0), Vec3(2, 3, 2 * e), "engel");
    Block(w, "Wall_W", Vec3(-e, 1.5f, 0), Vec3(2, 3, 2 * e), "engel");
    GameObject* ramp = Block(w, "Ramp", Vec3(60, 1.0f, 40), Vec3(8, 0.5f, 20));
    // Tilted by 10 degrees, the 20 long slab has its ends about 1.74 above and below its centre at
    // 1.0. The low end is thus buried, and a car can drive on without hitting an edge.
    ramp->transform().SetRotation(EulerDegrees(Vec3(-10, 0, 0)));

    // The traffic loop: a 200 x 120 rectangle, and the player's road crossing its south side
    // at x = 0, where the junction is.
    auto* loop = w.CreateObject("TrafficLoop")->AddComponent<TrafficLane>();
    loop->SetPoints({Vec3(-100, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 220), Vec3(-100, 0, 220)}, true);
    loop->speedLimit = 13.9f;

    TrafficLightGroup* loopLight = LightGroup(w, "LoopLight", Vec3(-5, 1, 100), Vec3(2, 2, 6));
    TrafficLightGroup* crossLight = LightGroup(w, "CrossLight", Vec3(0, 1, 95), Vec3(6, 2, 2));
    // The loop starts at x = -100 and runs towards +x, so 94 along it is x = -6, the near edge of
    // the light's zone, which spans -6 to -4.
    loop->stopLines.push_back({94.0f, loopLight->HandleAs<TrafficLightGroup>()});
    auto* junction = w.CreateObject("Junction")->AddComponent<TrafficJunction>();
    junction->groups = {loopLight->HandleAs<TrafficLightGroup>(), crossLight->HandleAs<TrafficLightGroup>()};

    const int kTraffic = 6;
    for (int i = 0; i < kTraffic; ++i) {
        // Spreads the cars evenly: the loop is 640 round, so they stand about 106.7 apart, from 20
        // to about 553, and none passes the end of the lane.
        float at = loop->length() * static_cast<float>(i) / kTraffic + 20.0f;
        MakeTrafficCar(w, "TrafficCar_" + std::to_string(i), loop, at);
    }

    GameObject* car = MakeRoadCar(w, "Car_0", Vec3(0, 0.6f, 20));
    car->SetTag("Player");
    car->AddComponent<VehicleInputBridge>();
    car->AddComponent<WorldFloor>();
    w.CreateObject("Keyboard")->AddComponent<ProvingKeyboard>();
    w.CreateObject("Main Camera")->AddComponent<VehicleCameraRig>();

    if (ProvingScene::visuals) ProvingScene::visuals(w);
}

void ProvingKeyboard::Update() {
    auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    float rolling = 0;
    if (GameObject* car = GameObject::FindWithTag("Player")) {
        if (auto* vc = car->GetComponent<VehicleController>()) rolling = vc->speed();
    }
    bool down = held(Key::Down, Key::S);
    VehicleInputBridge::gaz = held(Key::Up, Key::W) ? 1 : 0;
    // Down means one pedal or the other, never both. At speed 3 it brakes; at 0.5 or less,
    // including backwards, it sets fren instead. With no player car found, rolling stays 0 and
    // Down sets fren too.
    button_ic::frenDurumu = down && rolling > 0.5f;
    VehicleInputBridge::brake = button_ic::frenDurumu ? 1 : 0;
    VehicleInputBridge::fren = down && !button_ic::frenDurumu ? 1 : 0;
    VehicleInputBridge::elFreni = Input::GetKey(Key::Space) ? 1 : 0;

    float step = steerRate * Time::deltaTime();
    // A reference, so the branches below write the shared angle directly. Left raises it and wins
    // if both directions are held. Released, it returns to zero without overshooting: at 20 with a
    // step of 30, max gives 0 rather than -10.
    float& angle = steer::wheelAngle;
    if (held(Key::Left, Key::A)) angle = std::min(500.0f, angle + step);
    else if (held(Key::Right, Key::D)) angle = std::max(-500.0f, angle - step);
    else angle = angle > 0 ? std::max(0.0f, angle - step) : std::min(0.0f, angle + step);
}

// The pedal values and the angle are statics that outlive this component; a key held during a
// scene change would otherwise leave its pedal pressed in the next scene.
void ProvingKeyboard::OnDisable() {
    // Leaving the scene lets go of every pedal.
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
    button_ic::frenDurumu = false;
    steer::wheelAngle = 0;
}

}  // namespace vd
