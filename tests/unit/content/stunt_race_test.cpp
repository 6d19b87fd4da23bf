/*
 * Drives and simulates cars in the stunt park and on the race circuit, then checks the outcome of
 * whole runs: the bus jump is cleared, the walls hold, and rivals lap and overtake. Each scene
 * test builds its arena or circuit, places cars, steps the world in ticks counted as 0.02 s, and
 * reads positions and speeds afterwards or along the way. The last test needs no world and feeds
 * the circuit's layout parser good and faulty text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../physics/physics_fixture.h"
#include "content/race_circuit.h"
#include "content/stunt_arena.h"
#include "platform/resources/text_resources.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

class StuntRaceTest : public PhysicsTest {
protected:
    VehicleController* CarAt(const Vec3& at, float yaw) {
        GameObject* o = MakeRoadCar(world, "Car_0", at);
        o->transform().SetEulerAngles({0, yaw, 0});
        return o->GetComponent<VehicleController>();
    }
    // Sets the wheels turning at speed over radius along with the body, so the tyres start out
    // rolling. Wheels left at rest would drag at once and take off part of the launch speed.
    void Launch(VehicleController* car, float speed) {
        car->rigidbody()->SetVelocity(car->transform().forward() * speed);
        for (Wheel& w : car->wheels) w.angularVelocity = speed / w.settings().radius;
    }
    // Drives straight at full throttle for the given time; returns how high the car got.
    float FullThrottle(VehicleController* car, double seconds) {
        float highest = 0;
        // Nine seconds makes 450 steps. The steering is left alone, so a car that drifts sideways
        // does so because of the ground it drives on.
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            car->throttleInput = 1;
            Frames(1);
            highest = std::max(highest, car->transform().position().y);
        }
        return highest;
    }
};

// The bus jump is a jump, not a wall: from the start, full throttle straight ahead carries the
// car up the ramp, over the four buses and down the landing.
TEST_F(StuntRaceTest, FullThrottleFromTheStartClearsTheBuses) {
    const StuntArenaLayout layout = LoadStuntArena();
    BuildStuntArena(world, layout);
    VehicleController* car = CarAt(layout.start, 0);
    Seconds(0.5);
    float highest = FullThrottle(car, 9);
    EXPECT_GT(highest, 4.0f) << "the car flew off the ramp";
    EXPECT_GT(car->transform().position().z, -35.0f) << "it got past the buses";
    // Rules out a run that gets past the buses by sliding off the ramp and going round them.
    EXPECT_NEAR(car->transform().position().x, 0, 3);
}

TEST_F(StuntRaceTest, NoJumpClearsTheStuntParkWalls) {
    BuildStuntArena(world);
    // Flung at the east wall at 40 m/s, a metre up: the wall holds.
    VehicleController* car = CarAt({100, 1.5f, 0}, 90);
    Seconds(0.1);
    Launch(car, 40);
    Seconds(4);
    EXPECT_LT(car->transform().position().x, StuntArenaLayout::kHalf);
}

TEST_F(StuntRaceTest, TheCircuitIsClosedLongAndItsRivalsLap) {
    RaceCircuit line = RaceCircuitLine();
    EXPECT_GT(line.length, 2000.0f);
    for (std::size_t i = 0; i < line.centreLine.size(); ++i) {
        // The index wraps, so the step from the last point back to the first is measured too; that
        // one shows the line is closed.
        float step = glm::length(line.centreLine[(i + 1) % line.centreLine.size()] - line.centreLine[i]);
        EXPECT_LT(step, 10.0f) << "a gap in the line at " << i;
    }
    BuildRaceCircuit(world);
    auto rivals = world.FindObjectsOfType<TrafficCar>();
    ASSERT_EQ(rivals.size(), 5u);
    std::vector<float> start;
    for (TrafficCar* r : rivals) start.push_back(r->distance);
    Seconds(20);
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        EXPECT_GT(rivals[i]->speed, 15.0f) << rivals[i]->gameObject().name();
        // Adding a lap before the remainder keeps the result positive when a rival has crossed the
        // start. On a lap of 2100, going from 1900 to 250 gives 250 - 1900 + 2100 = 450. A full
        // lap would read as 0, but that takes over 100 m/s here.
        float moved = std::fmod(rivals[i]->distance - start[i] + line.length, line.length);
        EXPECT_GT(moved, 300.0f) << rivals[i]->gameObject().name() << " is stuck";
    }
}

namespace {
// Counts the moments when a contact with a rival begins, not the steps it lasts. It serves the
// parked car only; the slow car is checked by comparing footprints.
class Contacts : public Component {
public:
    int count = 0;
    void OnCollisionEnter(Collision& c) override {
        if (c.tag() == "TrafficCar") ++count;
    }
};
}  // namespace

// Over ten minutes, a player parked on the racing line of the main straight, or a car driving
// it well below the rivals' pace, is overtaken lap after lap and never touched.
TEST_F(StuntRaceTest, RivalsOvertakeACarParkedOrSlowOnTheRacingLine) {
    for (bool parked : {true, false}) {
        SCOPED_TRACE(parked ? "parked" : "slow");
        BuildRaceCircuit(world);
        auto rivals = world.FindObjectsOfType<TrafficCar>();
        ASSERT_EQ(rivals.size(), 5u);
        TrafficLane* line = rivals[0]->lane.get();
        // Ahead of the whole grid, on the line.
        float parkedAt = line->Project({400, 0, -250});
        Vec3 spot = line->PointAt(parkedAt);
        const Vec3 along = line->DirectionAt(parkedAt);
        GameObject* player = nullptr;
        TrafficCar* slow = nullptr;
        if (parked) {
            // The heading in degrees comes from the lane's direction: (0, 0, 1) gives 0 and (1, 0,
            // 0) gives 90, so the car stands in line with the traffic.
            player = MakeRoadCar(world, "Car_0", spot + Vec3(0, 0.6f, 0), std::atan2(along.x, along.z) * 57.29578f);
            player->SetTag("Player");
        } else {
            slow = MakeTrafficCar(world, "Slow", line, parkedAt)->GetComponent<TrafficCar>();
            slow->maxSpeed = 12;
        }
        auto* contacts = player ? player->AddComponent<Contacts>() : nullptr;
        std::vector<float> driven(rivals.size(), 0.0f), belowHalf(rivals.size(), 0.0f);
        std::vector<bool> passing(rivals.size(), false);
        std::vector<Vec3> facing(rivals.size(), Vec3(0));
        int passes = 0, touching = 0;
        float longestBelowHalf = 0, sharpest = 0;
        for (int step = 0; step < 600 * 50; ++step) {
            Frames(1);
            for (std::size_t i = 0; i < rivals.size(); ++i) {
                TrafficCar* r = rivals[i];
                driven[i] += r->speed * 0.02f;
                // Crawling behind what it cannot get by, for longer than a pass takes.
                belowHalf[i] = step > 500 && r->speed < 0.5f * r->maxSpeed ? belowHalf[i] + 0.02f : 0.0f;
                longestBelowHalf = std::max(longestBelowHalf, belowHalf[i]);
                // Only the change from not passing to passing counts, so one manoeuvre is one pass
                // however long it lasts.
                if (r->passing() && !passing[i]) ++passes;
                passing[i] = r->passing();
                const Vec3 fw = r->transform().forward();
                // On step 0 facing still holds zero vectors, which would read as a turn of 90
                // degrees. The clamp keeps rounding from pushing the dot product past 1, where
                // acos gives no number.
                if (step > 0) sharpest = std::max(sharpest, glm::degrees(std::acos(std::clamp(glm::dot(fw, facing[i]), -1.0f, 1.0f))));
                facing[i] = fw;
                if (slow) {
                    // Footprints of 4.4 by 1.8 m, near enough lined up: bumper to bumper or side by side.
                    const Vec3 d = r->transform().position() - slow->transform().position();
                    const Vec3 f = slow->transform().forward();
                    // The dot product is the gap lengthwise and the cross product the gap
                    // sideways, both between centres. A rival 3 ahead and 2 aside is clear, since
                    // 2 is over 1.9; at 1.5 aside it counts, once for each step it stays there.
                    if (std::fabs(glm::dot(d, f)) < 4.4f && std::fabs(d.x * f.z - d.z * f.x) < 1.9f) ++touching;
                }
            }
        }
        float fewest = 1e9f;
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            fewest = std::min(fewest, driven[i] / line->length());
            // Stuck behind it, a rival makes no more laps than the slow car does.
            EXPECT_GT(driven[i], (parked ? 5.0f : 1.6f * 12 * 600 / line->length()) * line->length())
                << rivals[i]->gameObject().name() << " never got by";
        }
        std::printf("[race run] %s car on the line, 600 s: fewest laps %.1f, %d passes, longest below half pace %.1f s, "
                    "sharpest %.1f deg a step\n",
                    parked ? "parked" : "slow", fewest, passes, longestBelowHalf, sharpest);
        EXPECT_GT(passes, 10);
        EXPECT_LT(longestBelowHalf, 10.0f) << "a rival crawled behind it";
        EXPECT_LT(sharpest, 7.0f);
        EXPECT_EQ(touching, 0);
        if (player) {
            EXPECT_EQ(contacts->count, 0);
            // The distance includes height, so the car's settling from its 0.6 drop uses up part
            // of the half metre.
            EXPECT_LT(glm::length(player->transform().position() - (spot + Vec3(0, 0.6f, 0))), 0.5f) << "never pushed";
        } else {
            EXPECT_GT(slow->speed, 10.0f) << "the slow car kept its pace";
        }
        // Without this the second pass would find the first pass's rivals as well, and the count
        // of five would fail.
        world.ClearScene();
    }
}

TEST(RaceLayoutFile, TheShippedCircuitLoadsAndFaultsAreNamed) {
    std::string error;
    auto shipped = ParseRaceLayout(TextResources::Load("maps/Race").value_or(""), &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->corners.size(), 21u);
    EXPECT_EQ(shipped->rivals.size(), 5u);
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each text carries just enough to reach its own fault. The pace case needs four valid
    // corners, while the last has none and must still be faulted for its straight. Messages give
    // the path of the field without an index: the fourth corner's second number is reported as
    // race.corners.at.z.
    const Case cases[] = {
        {"nope", "not a JSON object"},
        {R"({"corners": [[0, 0], [100, 0], [100, 100]]})", "race.corners must list four corners at least"},
        {R"({"corners": [[0, 0], [100, 0], [100, 100], [0, 5000]]})", "race.corners.at.z = 5000 is out of range"},
        {R"({"corners": [[0, 0], [100, 0], [100, 100], [0, 100]], "rivals": [{"x": 10, "pace": 500}]})", "race.rivals.pace = 500 is out of range"},
        {R"({"straight": {"from": 0, "to": 50}})", "race.straight.to = 50 is out of range"},
    };
    for (const Case& c : cases) {
        // Cleared each time so that a message left by the case before cannot satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(ParseRaceLayout(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << ": " << error;
    }
}
