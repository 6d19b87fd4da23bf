// Physics cost per fixed step with a busy scene, and a long headless drive.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "controls/vehicle_input_bridge.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/proving_scene.h"

using namespace vd;

namespace {

// The engine is built from world and handed a pointer to physics, so both are declared before it:
// members are destroyed in reverse order, engine first and world last.
struct Scene {
    World world;
    PhysicsWorld physics;
    Engine engine{world};
    Scene() {
        Time::Reset();
        Input::Reset();
        world.MakeCurrent();
        physics.MakeCurrent();
        engine.AddSystem(&physics);
    }
    // The key state is shared by the whole process, and the driving benchmark ends with Up and a
    // steering key still held, so it is cleared here for whatever runs next.
    ~Scene() { Input::Reset(); }
};

// The player's car circling, 30 traffic cars on three loops, and 2,000 static props (posts
// along the loops and a field of blocks) around them.
void BuildBusyScene(World& w) {
    GameObject* ground = w.CreateObject("ground");
    auto* floor = ground->AddComponent<MeshCollider>();
    floor->vertices = {{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}};
    // Two triangles sharing the edge 0-2, both wound so that the cross product of their first two
    // edges points up (+Y).
    floor->indices = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 2000; ++i) {
        GameObject* post = w.CreateObject("post");
        // A grid of 50 columns and 40 rows, 12 apart. With the offset of 5 added below, post 0
        // stands at x -295, z 65 and post 1999 at x 293, z 533.
        float x = static_cast<float>(i % 50) * 12.0f - 300.0f;
        float z = static_cast<float>(i / 50) * 12.0f + 60.0f;
        post->transform().SetPosition(Vec3(x + 5.0f, 1.0f, z + 5.0f));
        post->AddComponent<BoxCollider>()->size = Vec3(0.5f, 2.0f, 0.5f);
    }
    for (int loop = 0; loop < 3; ++loop) {
        auto* lane = w.CreateObject("loop")->AddComponent<TrafficLane>();
        // The loops start at x -300, -100 and 100; each is 180 wide, which leaves a gap of 20 to
        // the next.
        float x0 = -300.0f + 200.0f * static_cast<float>(loop);
        lane->SetPoints({Vec3(x0, 0, 60), Vec3(x0 + 180, 0, 60), Vec3(x0 + 180, 0, 180), Vec3(x0, 0, 180)}, true);
        // Cars sit at 0, 0.1 and so on up to 0.9 of the lane's length, so the last does not land
        // on the first where the loop closes.
        for (int i = 0; i < 10; ++i) MakeTrafficCar(w, "traffic", lane, lane->length() * static_cast<float>(i) / 10.0f);
    }
    GameObject* car = MakeRoadCar(w, "Car_0", Vec3(0, 0.6f, -40));
    car->SetTag("Player");
    auto* vc = car->GetComponent<VehicleController>();
    vc->throttleInput = 0.6f;
    vc->steerInput = 0.3f;
    vc->maxForwardSpeed = 15;
}

void BM_FixedStepPlayerThirtyTrafficTwoThousandStatics(benchmark::State& state) {
    Scene s;
    BuildBusyScene(s.world);
    for (int i = 0; i < 150; ++i) s.engine.RunFrame(0.02);  // settled, under way
    for (auto _ : state) s.engine.RunFrame(0.02);            // one fixed step per frame
    state.counters["colliders"] = static_cast<double>(s.physics.colliderCount());
    state.counters["bodies"] = static_cast<double>(s.physics.bodyCount());
}
BENCHMARK(BM_FixedStepPlayerThirtyTrafficTwoThousandStatics)->Unit(benchmark::kMillisecond);

// The proving scene, the player holding Up and weaving, for 90 simulated seconds.
void BM_NinetySecondsOfDrivingHeadless(benchmark::State& state) {
    // The scene is built and torn down inside the timed loop, so the figure includes both, and
    // each drive starts from a new world.
    for (auto _ : state) {
        Scene s;
        BuildProvingScene(s.world);
        Input::SetKey(Key::Up, true);
        for (int i = 0; i < 90 * 50; ++i) {
            // Steering swaps every 150 frames, or 3 simulated seconds: frames 0 to 149 go left,
            // 150 to 299 right.
            bool left = (i / 150) % 2 == 0;
            Input::SetKey(Key::Left, left);
            Input::SetKey(Key::Right, !left);
            s.engine.RunFrame(0.02);
            Input::ClearEdges();
        }
        benchmark::DoNotOptimize(VehicleInputBridge::gaz);
    }
}
BENCHMARK(BM_NinetySecondsOfDrivingHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
