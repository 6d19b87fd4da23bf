#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../physics/physics_fixture.h"
#include "content/player_car.h"
#include "content/stunt_arena.h"
#include "platform/resources/text_resources.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {

// The park with the stock car in the park's setting, driven by a scripted driver: it holds a heading with the wheel
// and a speed with the pedals, as a player at the keys would.
class StuntParkTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        BuildStuntArena(world, LoadStuntArena());
    }
    VehicleController* Car(const Vec3& at, float heading) {
        GameObject* o = MakePlayerCar(world, at + Vec3(0, 0.6f, 0), heading);
        auto* vc = o->GetComponent<VehicleController>();
        FitStuntCar(*vc, LoadStuntArena());  // as the park's scene sets it
        Seconds(0.5);
        return vc;
    }
    static float Heading(const VehicleController* c) {
        Vec3 f = c->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    static float Speed(const VehicleController* c) { return glm::dot(c->rigidbody()->velocity(), c->transform().forward()); }
    // One step of the driver: towards `heading` degrees at `speed` m/s; flat out at kFlatOut,
    // off the pedals at kCoast.
    static constexpr float kFlatOut = 1e9f, kCoast = -1;
    void Drive(VehicleController* c, float heading, float speed) {
        float error = std::remainder(heading - Heading(c), 360.0f);
        c->steerInput = std::clamp(error / 15.0f, -1.0f, 1.0f);
        float v = Speed(c);
        c->throttleInput = speed > 0 && v < speed ? 1.0f : 0.0f;
        c->brakeInput = speed > 0 && v > speed + 1.5f ? 1.0f : 0.0f;
        Frames(1);
    }
    static Vec3 Up(const VehicleController* c) { return c->transform().up(); }
};

}  // namespace

// Coasting off 15.5 m/s, the car rides up each of the four kickers and hops on: no sudden stop
// at a toe, none hung on a lip.
TEST_F(StuntParkTest, TheCarRidesOverTheFourKickers) {
    VehicleController* c = Car({-100, 0, -125}, 0);
    std::vector<float> speeds;
    float worstDrop = 0, lowestUp = 1;
    for (int i = 0; i < 30 * 50 && c->transform().position().z < 20; ++i) {
        Drive(c, 0, c->transform().position().z < -95 ? 15.5f : kCoast);
        speeds.push_back(Speed(c));
        if (speeds.size() > 5) worstDrop = std::max(worstDrop, speeds[speeds.size() - 6] - speeds.back());
        lowestUp = std::min(lowestUp, Up(c).y);
    }
    EXPECT_GE(c->transform().position().z, 20.0f) << "past the last kicker";
    EXPECT_LT(worstDrop, 3.0f) << "m/s lost in 0.1 s";
    EXPECT_GT(lowestUp, 0.8f) << "on its wheels all the way";
}

// The pipes' walls are ridden, not run into: up the half-pipe's wall at an angle and the
// quarter-pipe head on, most of the way to the top, and back down on the wheels.
TEST_F(StuntParkTest, TheCarClimbsThePipesAndComesBackDownOnItsWheels) {
    {
        VehicleController* c = Car({112, 0, -100}, 0);
        float top = 0;
        for (int i = 0; i < 20 * 50; ++i) {
            const bool runUp = c->transform().position().z < -60;
            Drive(c, runUp ? 0.0f : 35.0f, runUp ? 16.0f : kCoast);
            top = std::max(top, c->transform().position().y);
        }
        EXPECT_GT(top, 6.0f) << "most of the way up the half-pipe's wall";
        EXPECT_GT(Up(c).y, 0.9f) << "and down on its wheels";
    }
    world.ClearScene();
    BuildStuntArena(world);
    {
        VehicleController* c = Car({20, 0, 100}, 0);
        float top = 0;
        for (int i = 0; i < 15 * 50; ++i) {
            Drive(c, 0, c->transform().position().z < 125 ? 10.0f : kCoast);
            top = std::max(top, c->transform().position().y);
        }
        EXPECT_GT(top, 4.5f) << "up the quarter-pipe from 10 m/s";
        EXPECT_GT(Up(c).y, 0.9f);
        EXPECT_LT(c->transform().position().y, 1.5f) << "back down at its foot";
    }
}

// The bus jump works both ways: flat out from the north it clears the buses too.
TEST_F(StuntParkTest, TheBusJumpIsJumpedFromTheNorthToo) {
    VehicleController* c = Car({0, 0, 40}, 180);
    float top = 0;
    for (int i = 0; i < 12 * 50; ++i) {
        Drive(c, 180, kFlatOut);
        top = std::max(top, c->transform().position().y);
    }
    EXPECT_GT(top, 4.0f);
    EXPECT_LT(c->transform().position().z, -80.0f) << "past the buses and the ramp";
    EXPECT_GT(Up(c).y, 0.9f);
}

TEST(StuntArenaFile, TheShippedParkLoadsAndFaultsAreNamed) {
    std::string error;
    auto shipped = ParseStuntArena(TextResources::Load("maps/Stunt").value_or(""), &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->kickers.size(), 4u);
    EXPECT_EQ(shipped->ramps.size(), 6u);
    EXPECT_EQ(shipped->buses.size(), 4u);
    struct Case {
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"start": [0, 1]})", "park.start is not three numbers"},
        {R"({"start": [0, 1, 900]})", "park.start.z = 900 is out of range"},
        {R"({"kickers": [{"toe": [0, 0, 0], "height": 9}]})", "park.kickers.height = 9 is out of range"},
        {R"({"ramps": {"name": "busRamp"}})", "park.ramps is not a list"},
        {R"({"ramps": [{"size": [8, "tall", 13]}]})", "park.ramps.size.y is not a number"},
        {R"({"halfPipe": {"from": 40, "to": 45}})", "park.halfPipe.to = 45 is out of range"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ParseStuntArena(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << ": " << error;
    }
}

// A designer moves the bus jump's ramp in the file: the park is built with it there.
TEST_F(StuntParkTest, AMovedRampStandsWhereTheFileSays) {
    world.ClearScene();
    std::string error;
    auto park = ParseStuntArena(R"({"ramps": [{"name": "busRamp", "size": [8, 3.6, 13], "at": [30, 0, -20], "yaw": 180}]})", &error);
    ASSERT_TRUE(park) << error;
    BuildStuntArena(world, *park);
    GameObject* ramp = world.FindPath("Stunt/busRamp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->transform().position(), Vec3(30, 0, -20));
    EXPECT_EQ(world.FindPath("Stunt/kicker"), nullptr) << "none listed, none built";
}

// The stock car in the park's setting goes round the loop, from a short run-up or a long one:
// flat out down the lane to it, then the pedal held and only the small corrections a player
// makes to keep to the lane, which steps aside as it goes round so the way out runs beside the
// way in. Over the top it is upside down, and it comes out on its wheels, on the way out.
TEST_F(StuntParkTest, TheStockCarRidesRoundTheLoop) {
    const StuntArenaLayout park = LoadStuntArena();
    const float heading = StuntArenaLayout::LoopHeading(), length = StuntArenaLayout::LoopLength();
    const float slant = std::tan(heading / 57.29578f);
    for (float runUp : {60.0f, 120.0f, 130.0f}) {
        SCOPED_TRACE("run-up " + std::to_string(runUp) + " m");
        world.ClearScene();
        BuildStuntArena(world, park);
        VehicleController* c = Car({park.loopEntry.x - runUp * slant, 0, park.loopEntry.z - runUp}, heading);
        float along = -1;  // metres ridden round the loop's lane since its foot
        float top = 0, upAtTop = 1, lowestUpOut = 1;
        for (int i = 0; i < 20 * 50 && along < length + 30; ++i) {
            const Vec3 p = c->transform().position();
            if (along < 0 && p.z >= park.loopEntry.z) along = 0;
            if (along < 0) {
                Drive(c, heading, kFlatOut);
                continue;
            }
            // Where the lane is across here; the car steers for it, in its own frame.
            const float laneX = park.loopEntry.x + StuntArenaLayout::kLoopShift * along / length;
            const float error = glm::dot(Vec3(laneX - p.x, 0, 0), c->transform().right());
            c->steerInput = std::clamp(error * 0.3f, -0.3f, 0.3f);
            c->throttleInput = 1;
            Frames(1);
            along += std::max(Speed(c), 0.0f) * 0.02f;
            if (p.y > top) {
                top = p.y;
                upAtTop = Up(c).y;
            }
            if (along > length) lowestUpOut = std::min(lowestUpOut, Up(c).y);
        }
        EXPECT_GT(top, 23.0f) << "through the top";
        EXPECT_LT(upAtTop, -0.9f) << "upside down there";
        EXPECT_GT(along, length + 30) << "out the far side";
        EXPECT_GT(lowestUpOut, 0.9f) << "on its wheels all the way out";
        const Vec3 end = c->transform().position();
        EXPECT_NEAR(end.x, park.loopEntry.x + StuntArenaLayout::kLoopShift * along / length, 1.5f) << "on the way out";
        EXPECT_LT(end.y, 1.0f);
    }
}
