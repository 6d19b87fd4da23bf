/*
 * Builds small lanes, lights and cars and steps them to check how traffic measures a lane, obeys
 * lights, follows and stops. A car's distance is measured at its centre, so Front adds half a
 * length before it is compared with a stop line or another car. Lights are set directly with
 * SetPhase or left to a TrafficJunction, and steps of 0.02 s turn frame counts into times. Where a
 * limit must hold throughout, the furthest or closest value of the run is kept, not just the last
 * one.
 */
#include <algorithm>
#include <string>

#include "../physics/physics_fixture.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"
#include "platform/vehicle/road_car.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {

class TrafficTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
    }
    TrafficLane* StraightLane(float length) {
        auto* lane = world.CreateObject("lane")->AddComponent<TrafficLane>();
        // Runs from the origin along +Z, so a car's distance equals its z and the two can be
        // compared directly.
        lane->SetPoints({Vec3(0, 0, 0), Vec3(0, 0, length)});
        return lane;
    }
    TrafficLightGroup* Light(const char* name) {
        GameObject* o = world.CreateObject(name);
        auto* g = o->AddComponent<TrafficLightGroup>();
        // Puts one child of the light into each list, so that Lamps can read index 0 of them. The
        // zone also needs a trigger collider, because Lamps checks that as well as the active
        // state.
        for (auto* lamps : {&g->greenLamps, &g->yellowLamps, &g->redLamps, &g->redLightZones}) {
            lamps->push_back(world.CreateObject("part", o)->handle());
        }
        g->redLightZones[0]->AddComponent<BoxCollider>()->isTrigger = true;
        return g;
    }
    TrafficCar* Car(TrafficLane* lane, float distance, const char* name = "traffic") {
        return MakeTrafficCar(world, name, lane, distance)->GetComponent<TrafficCar>();
    }
    static float Front(const TrafficCar* c) { return c->distance + 0.5f * c->length; }
};

struct PhaseView {
    bool green, yellow, red, zone;
};
PhaseView Lamps(const TrafficLightGroup* g) {
    return {g->greenLamps[0]->activeSelf(), g->yellowLamps[0]->activeSelf(), g->redLamps[0]->activeSelf(),
            g->redLightZones[0]->activeSelf() && g->redLightZones[0]->GetComponent<BoxCollider>()->enabled()};
}

}  // namespace

TEST_F(TrafficTest, JunctionHoldsGreenTwentyFiveAndYellowFiveSecondsThenSwaps) {
    TrafficLightGroup* a = Light("A");
    TrafficLightGroup* b = Light("B");
    auto* junction = world.CreateObject("junction")->AddComponent<TrafficJunction>();
    junction->groups = {a->HandleAs<TrafficLightGroup>(), b->HandleAs<TrafficLightGroup>()};
    Frames(1);
    auto expect = [](const TrafficLightGroup* g, LightPhase p) {
        EXPECT_EQ(g->phase(), p);
        PhaseView v = Lamps(g);
        EXPECT_EQ(v.green, p == LightPhase::Green);
        EXPECT_EQ(v.yellow, p == LightPhase::Yellow);
        EXPECT_EQ(v.red, p == LightPhase::Red);
        EXPECT_EQ(v.zone, p == LightPhase::Red);  // the red-light zone's trigger works exactly while red
    };
    // One 0.02 s step per frame; the first frame already took one.
    expect(a, LightPhase::Green);
    expect(b, LightPhase::Red);
    Frames(1248);  // 24.98 s
    expect(a, LightPhase::Green);
    Frames(1);     // 25 s
    expect(a, LightPhase::Yellow);
    expect(b, LightPhase::Red);
    Time::SetTimeScale(0);
    // 500 frames would be 10 s, enough to end the 5 s of yellow if the lights ignored the time
    // scale.
    Frames(500);   // paused: the lights wait too
    Time::SetTimeScale(1);
    expect(a, LightPhase::Yellow);
    Frames(249);   // 29.98 s
    expect(a, LightPhase::Yellow);
    Frames(1);     // 30 s
    expect(a, LightPhase::Red);
    expect(b, LightPhase::Green);
    Frames(1500);  // b's turn is over: back to a
    expect(a, LightPhase::Green);
    expect(b, LightPhase::Red);
}

TEST_F(TrafficTest, WaitsBeforeARedLineAndGoesOnGreen) {
    TrafficLane* lane = StraightLane(300);
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Red);
    lane->stopLines.push_back({100, light->HandleAs<TrafficLightGroup>()});
    TrafficCar* car = Car(lane, 40);
    float furthest = 0;
    for (int i = 0; i < 20 * 50; ++i) {
        Frames(1);
        furthest = std::max(furthest, Front(car));
    }
    EXPECT_LE(furthest, 100.0f);
    // Stopping far too early fails as well: the front has to be within the gap plus 1 m of the
    // line.
    EXPECT_GE(Front(car), 100.0f - car->gap - 1.0f);
    EXPECT_EQ(car->speed, 0.0f);
    EXPECT_NEAR(car->transform().position().z, car->distance, 1e-3f);  // the body went where the car is

    light->SetPhase(LightPhase::Green);
    Seconds(10);
    EXPECT_GT(Front(car), 130.0f);
}

TEST_F(TrafficTest, StopsBehindThePlayersCarStandingInTheLane) {
    TrafficLane* lane = StraightLane(300);
    GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 80));
    player->SetTag("Player");
    TrafficCar* car = Car(lane, 20);
    Seconds(1);
    // Noted after a second of settling, because the player's car is placed at a height of 0.6 m
    // and later has to be within 2 cm of this.
    Vec3 parked = player->transform().position();
    Seconds(20);
    EXPECT_EQ(car->speed, 0.0f);
    float playerRear = parked.z - 2.15f;
    float gapLeft = playerRear - Front(car);
    EXPECT_GT(gapLeft, 1.0f);
    EXPECT_LT(gapLeft, car->gap + 1.5f);
    EXPECT_LT(glm::length(player->transform().position() - parked), 0.02f);  // never touched
}

TEST_F(TrafficTest, FollowsASlowerCarAtADistanceAndAroundALoop) {
    auto* lane = world.CreateObject("loop")->AddComponent<TrafficLane>();
    // A 100 x 60 rectangle, driven anticlockwise.
    lane->SetPoints({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 0, 60), Vec3(0, 0, 60)}, true);
    TrafficCar* leader = Car(lane, 20, "leader");
    leader->maxSpeed = 5;
    TrafficCar* follower = Car(lane, 0, "follower");
    float closest = 1e9f;
    // In 90 s at 5 m/s the leader covers about 450 m, more than the 320 m loop, so the distances
    // have to hold across the wrap at the start.
    for (int i = 0; i < 90 * 50; ++i) {
        Frames(1);
        // Measured in driving direction from the follower's front to the leader's rear. Roughly
        // the first second is left out while the cars get going.
        if (i > 50) closest = std::min(closest, lane->Ahead(Front(follower), leader->distance - 0.5f * leader->length));
    }
    EXPECT_GT(leader->distance + lane->length(), 0.0f);
    EXPECT_GT(closest, 0.5f * follower->gap);
    EXPECT_NEAR(follower->speed, leader->speed, 0.3f);
    EXPECT_GT(follower->transform().position().z, -0.01f);  // still on the rectangle
    EXPECT_LT(lane->Ahead(Front(follower), leader->distance - 0.5f * leader->length), 15.0f);  // caught up
}

TEST(TrafficLane, MeasuresPointsAndDirectionsAlongOpenAndClosedLanes) {
    World w;
    // A plain TEST has no fixture world, so this one makes its own and sets it as current before
    // creating objects.
    w.MakeCurrent();
    auto* lane = w.CreateObject("l")->AddComponent<TrafficLane>();
    const std::vector<Vec3> corner = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
    lane->SetPoints(corner);
    EXPECT_FLOAT_EQ(lane->length(), 20.0f);
    EXPECT_EQ(lane->PointAt(15), Vec3(10, 0, 5));
    EXPECT_EQ(lane->PointAt(99), Vec3(10, 0, 10));  // an open lane ends
    // The point lies 2 m beside the second leg, level with z = 4, so it projects to 10 + 4 = 14.
    EXPECT_NEAR(lane->Project(Vec3(12, 0, 4)), 14.0f, 1e-4f);
    EXPECT_NEAR(lane->DirectionAt(5).x, 1.0f, 1e-5f);
    lane->SetPoints(corner, true);  // now back to the start as well
    // The closing side is the diagonal back to the start, sqrt(200) or about 14.14 m. Going 5 m
    // past the full length then wraps to 5 m along the first side.
    EXPECT_NEAR(lane->length(), 20.0f + std::sqrt(200.0f), 1e-4f);
    EXPECT_NEAR(glm::length(lane->PointAt(lane->length() + 5) - Vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(lane->Ahead(lane->length() - 1, 1), 2.0f, 1e-4f);
}

namespace {
class CrashLog : public Component {
public:
    std::vector<std::string> tags;
    // Adds one entry per contact begun, so a repeated or unexpected hit shows up in the list.
    void OnCollisionEnter(Collision& c) override { tags.push_back(c.tag()); }
};
}  // namespace

TEST_F(TrafficTest, ThePlayerCanRunIntoATrafficCar) {
    TrafficLane* lane = StraightLane(300);
    lane->speedLimit = 0;  // parked in the lane
    TrafficCar* traffic = Car(lane, 60);
    GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 20));
    player->SetTag("Player");
    auto* crashes = player->AddComponent<CrashLog>();
    Seconds(1);
    player->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 12));
    Seconds(5);
    EXPECT_EQ(crashes->tags, (std::vector<std::string>{"TrafficCar"}));
    EXPECT_EQ(traffic->gameObject().tag(), "TrafficCar");
    EXPECT_NEAR(traffic->transform().position().z, 60.0f, 1e-3f);  // a kinematic car is not pushed
    EXPECT_LT(player->transform().position().z, 60.0f - 2.2f - 2.0f);  // stopped at its tail
}

TEST_F(TrafficTest, DrivesOnIntoTheNextLaneAndStopsWhereTheRoadEnds) {
    TrafficLane* first = StraightLane(50);
    auto* second = world.CreateObject("second")->AddComponent<TrafficLane>();
    second->SetPoints({Vec3(0, 0, 50), Vec3(30, 0, 50)});
    first->next.push_back(second->HandleAs<TrafficLane>());
    // A red line just into the next lane: seen from the first one already.
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Red);
    second->stopLines.push_back({3, light->HandleAs<TrafficLightGroup>()});
    TrafficCar* car = Car(first, 10);
    float furthest = 0;
    for (int i = 0; i < 20 * 50; ++i) {
        Frames(1);
        float front = car->lane.get() == first ? Front(car) : first->length() + Front(car);
        furthest = std::max(furthest, front);
    }
    EXPECT_LE(furthest, first->length() + 3.0f);
    EXPECT_EQ(car->speed, 0.0f);
    light->SetPhase(LightPhase::Green);
    Seconds(30);
    EXPECT_EQ(car->lane.get(), second);
    // At the end of the road it is the car's centre, not its front, that comes to rest on the last
    // point.
    EXPECT_NEAR(car->distance, second->length(), 1e-3f);
    EXPECT_EQ(car->speed, 0.0f);
    EXPECT_NEAR(car->transform().position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(car->transform().forward().x, 1.0f, 1e-3f);  // facing along the second lane
}

TEST_F(TrafficTest, AJunctionStartedWithAnOffsetIsThatFarIntoItsCycle) {
    struct Case {
        float offset;
        LightPhase a, b;
        int framesToNextChange;  // 0.02 s steps until group a changes next
    };
    // A cycle is 60 s: 25 of green and 5 of yellow for each group in turn. At offset 27, a is 2 s
    // into yellow, so 3 s or 150 frames remain; at 40, a stays red until 60, which is 1000 frames.
    const Case cases[] = {
        {0, LightPhase::Green, LightPhase::Red, 1250},
        {27, LightPhase::Yellow, LightPhase::Red, 150},
        {40, LightPhase::Red, LightPhase::Green, 1000},
        {61, LightPhase::Green, LightPhase::Red, 1200},  // a whole cycle and one second on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TrafficLightGroup* a = Light("A");
        TrafficLightGroup* b = Light("B");
        GameObject* o = world.CreateObject("junction");
        // Kept inactive while the groups and the offset are set, so the junction starts with them
        // already in place.
        o->SetActive(false);
        auto* junction = o->AddComponent<TrafficJunction>();
        junction->groups = {a->HandleAs<TrafficLightGroup>(), b->HandleAs<TrafficLightGroup>()};
        junction->startOffset = c.offset;
        o->SetActive(true);
        Frames(1);  // the frame that starts it takes the first step
        EXPECT_EQ(a->phase(), c.a);
        EXPECT_EQ(b->phase(), c.b);
        // One frame has run already, so this stops one short of the change: 1 + 148 = 149 of 150,
        // and the next frame brings it.
        Frames(c.framesToNextChange - 2);
        EXPECT_EQ(a->phase(), c.a);
        Frames(1);
        EXPECT_NE(a->phase(), c.a);
        world.ClearScene();
    }
}
