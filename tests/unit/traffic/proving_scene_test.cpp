/*
 * Steps the built scene for 120 s and watches its six traffic cars frame by frame, keeping each
 * car's last front position to spot the step in which it passes the stop line. The loop just
 * collects counts and the smallest distance; they are judged at the end.
 */
#include <algorithm>

#include "../physics/physics_fixture.h"
#include "scenes/proving_scene.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"

using namespace vd;

// Two full light cycles of the test track's traffic: the loop traffic never runs its red
// light and no two cars ever overlap.
TEST_F(PhysicsTest, ProvingSceneTrafficKeepsItsRedLightAndItsDistances) {
    BuildProvingScene(world);
    Frames(1);
    auto cars = world.FindObjectsOfType<TrafficCar>();
    ASSERT_EQ(cars.size(), 6u);
    GameObject* loopLight = world.FindPath("LoopLight");
    ASSERT_NE(loopLight, nullptr);
    auto* light = loopLight->GetComponent<TrafficLightGroup>();
    auto* lane = world.FindObjectOfType<TrafficLane>();
    const float line = lane->stopLines.at(0).distance;

    std::vector<float> lastFront(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) lastFront[i] = cars[i]->distance + 0.5f * cars[i]->length;
    int redRuns = 0, stoppedAtLine = 0;
    float closest = 1e9f;
    for (int step = 0; step < 120 * 50; ++step) {
        // Read before the step, so a crossing is judged by the phase in force when the car began
        // to move.
        bool red = light->phase() == LightPhase::Red;
        Frames(1);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            float front = cars[i]->distance + 0.5f * cars[i]->length;
            // The line was crossed if it lay no further ahead than the car advanced. A car
            // standing exactly on the line gives 0 <= 0, which the second condition rules out.
            bool crossed = lane->Ahead(lastFront[i], line) <= front - lastFront[i] && front != lastFront[i];
            if (crossed && red) ++redRuns;
            if (red && cars[i]->speed == 0 && lane->Ahead(front, line) < 5.0f) ++stoppedAtLine;
            lastFront[i] = front;
            for (std::size_t k = i + 1; k < cars.size(); ++k) {
                closest = std::min(closest, glm::length(cars[i]->transform().position() - cars[k]->transform().position()));
            }
        }
    }
    EXPECT_EQ(redRuns, 0);
    EXPECT_GT(stoppedAtLine, 0);  // the red light did hold somebody
    EXPECT_GT(closest, cars[0]->length);
    GameObject* player = world.FindPath("Car_0");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
}
