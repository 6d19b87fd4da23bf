/*
 * Runs traffic cars, lanes and signal junctions in a small physics world and checks what they do
 * over simulated time. Lanes are made of a few points, lights and exits are attached to them by
 * distance along the lane, and cars are then placed on them and stepped at 50 frames a second.
 * Many tests track an extreme over the whole run, such as the furthest front or the sharpest
 * swing, so that a brief lapse is caught as well as a wrong end state. Tests that loop over cases
 * clear the scene after each one and lay the ground again where cars need it.
 */
#include <algorithm>
#include <cmath>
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
    // The lane runs from the origin along +Z, so a distance along it is also a z coordinate and x
    // is 0. The tests rely on this when they compare car distances with world positions.
    TrafficLane* StraightLane(float length) {
        auto* lane = world.CreateObject("lane")->AddComponent<TrafficLane>();
        lane->SetPoints({Vec3(0, 0, 0), Vec3(0, 0, length)});
        return lane;
    }
    // Puts exactly one part in each of the four lists, which is why Lamps can read index 0 of
    // each. No junction drives the light, so its phase stays as set by SetPhase unless a test adds
    // it to one.
    TrafficLightGroup* Light(const char* name) {
        GameObject* o = world.CreateObject(name);
        auto* g = o->AddComponent<TrafficLightGroup>();
        for (auto* lamps : {&g->greenLamps, &g->yellowLamps, &g->redLamps, &g->redLightZones}) {
            lamps->push_back(world.CreateObject("part", o)->handle());
        }
        // Lamps looks up this collider without a null check, so the zone part must have it.
        g->redLightZones[0]->AddComponent<BoxCollider>()->isTrigger = true;
        return g;
    }
    TrafficCar* Car(TrafficLane* lane, float distance, const char* name = "traffic") {
        return MakeTrafficCar(world, name, lane, distance)->GetComponent<TrafficCar>();
    }
    // A car's distance is that of its middle, so half its length is added to get the bumper, which
    // is what must stay behind a stop line.
    static float Front(const TrafficCar* c) { return c->distance + 0.5f * c->length; }
};

struct PhaseView {
    bool green, yellow, red, zone;
};
// The zone counts as on only if its object is active and its collider enabled; either one being
// off would keep the trigger from working.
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
    // Compares every lamp with the phase, so a lamp left on from the previous phase fails as
    // surely as one that did not come on.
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
    // At 0.02 s a step, 25 s is 1250 steps. One has been taken, so 1248 more make 1249, the last
    // step before the change; the single frame after it must bring the yellow.
    Frames(1248);  // 24.98 s
    expect(a, LightPhase::Green);
    Frames(1);     // 25 s
    expect(a, LightPhase::Yellow);
    expect(b, LightPhase::Red);
    // At time scale 0 the 500 frames add nothing to the cycle. If they did, 10 s would pass and
    // the 5 s yellow would be long over.
    Time::SetTimeScale(0);
    Frames(500);   // paused: the lights wait too
    Time::SetTimeScale(1);
    expect(a, LightPhase::Yellow);
    Frames(249);   // 29.98 s
    expect(a, LightPhase::Yellow);
    Frames(1);     // 30 s
    expect(a, LightPhase::Red);
    expect(b, LightPhase::Green);
    // The other group's green and yellow take 25 + 5 = 30 s, which is 1500 steps.
    Frames(1500);  // b's turn is over: back to a
    expect(a, LightPhase::Green);
    expect(b, LightPhase::Red);
}

TEST_F(TrafficTest, AnAllRedTimeHoldsEveryWayRedBetweenOneYellowAndTheNextGreen) {
    TrafficLightGroup* a = Light("A");
    TrafficLightGroup* b = Light("B");
    auto* junction = world.CreateObject("junction")->AddComponent<TrafficJunction>();
    junction->groups = {a->HandleAs<TrafficLightGroup>(), b->HandleAs<TrafficLightGroup>()};
    // Green lasts 20 s and yellow 3 s in this cycle, so 21.5 s lies in the yellow with 1.5 s of it
    // left, or 75 steps.
    junction->startOffset = 21.5f;  // a's yellow, 1.5 s in
    // Green, yellow and all-red seconds. Each group's turn is then 24 s and the cycle of two
    // groups 48 s.
    junction->SetCycle(20, 3, 1);
    // Steps on from here, and what a and b show then.
    struct Step {
        int frames;
        LightPhase a, b;
    };
    // Most changes are tested from both sides: one entry stops a step short of it and the next
    // takes the single step over it. The 20 s green is thus 999 + 1 steps, the 3 s yellow 149 + 1
    // and the 1 s all-red 49 + 1.
    const Step steps[] = {
        {74, LightPhase::Yellow, LightPhase::Red},  // 1.48 s: a's yellow to its end
        {1, LightPhase::Red, LightPhase::Red},      // 1.5 s: every way red
        {49, LightPhase::Red, LightPhase::Red},
        {1, LightPhase::Red, LightPhase::Green},    // 2.5 s: b goes
        {999, LightPhase::Red, LightPhase::Green},
        {1, LightPhase::Red, LightPhase::Yellow},   // 22.5 s
        {149, LightPhase::Red, LightPhase::Yellow},
        {1, LightPhase::Red, LightPhase::Red},      // 25.5 s
        {49, LightPhase::Red, LightPhase::Red},
        {1, LightPhase::Green, LightPhase::Red},    // 26.5 s: a again
    };
    int at = 0;
    for (const Step& s : steps) {
        Frames(s.frames);
        at += s.frames;
        // Shows the total number of frames so far when a check fails; divided by 50 it is the time
        // in seconds since the start.
        SCOPED_TRACE(at);
        EXPECT_EQ(a->phase(), s.a);
        EXPECT_EQ(b->phase(), s.b);
        EXPECT_EQ(Lamps(a).zone, s.a == LightPhase::Red);
    }
}

// The front is followed on every frame for 20 s, so a car that crossed the line and was set back
// would still fail.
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
    // Stopping far too early would also satisfy the limit above, so the car must end within its
    // own gap plus 1 m of the line.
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
    // Taken after a second, once the player's car has settled on its wheels; measured from the
    // spawn pose, the settling itself would look like a push.
    Vec3 parked = player->transform().position();
    Seconds(20);
    EXPECT_EQ(car->speed, 0.0f);
    // 2.15 m is half the length of the player's car, so this is the z of its rear bumper.
    float playerRear = parked.z - 2.15f;
    float gapLeft = playerRear - Front(car);
    EXPECT_GT(gapLeft, 1.0f);
    EXPECT_LT(gapLeft, car->gap + 1.5f);
    EXPECT_LT(glm::length(player->transform().position() - parked), 0.02f);  // never touched
}

// The rectangle is 320 m round. In 90 s a leader at 5 m/s can cover up to 450 m, so the pair also
// crosses the point where the distance starts again from 0.
TEST_F(TrafficTest, FollowsASlowerCarAtADistanceAndAroundALoop) {
    auto* lane = world.CreateObject("loop")->AddComponent<TrafficLane>();
    // A 100 x 60 rectangle, driven anticlockwise.
    lane->SetPoints({Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 0, 60), Vec3(0, 0, 60)}, true);
    TrafficCar* leader = Car(lane, 20, "leader");
    leader->maxSpeed = 5;
    TrafficCar* follower = Car(lane, 0, "follower");
    float closest = 1e9f;
    for (int i = 0; i < 90 * 50; ++i) {
        Frames(1);
        // Measures from the follower's front bumper to the leader's rear. Ahead carries on over
        // the seam of the loop, where a plain subtraction would give a large negative number.
        if (i > 50) closest = std::min(closest, lane->Ahead(Front(follower), leader->distance - 0.5f * leader->length));
    }
    EXPECT_GT(leader->distance + lane->length(), 0.0f);
    EXPECT_GT(closest, 0.5f * follower->gap);
    EXPECT_NEAR(follower->speed, leader->speed, 0.3f);
    // The first side of the rectangle lies at z = 0, so a car that cut outside it would show a
    // negative z.
    EXPECT_GT(follower->transform().position().z, -0.01f);  // still on the rectangle
    EXPECT_LT(lane->Ahead(Front(follower), leader->distance - 0.5f * leader->length), 15.0f);  // caught up
}

TEST(TrafficLane, MeasuresPointsAndDirectionsAlongOpenAndClosedLanes) {
    World w;
    // This test has no fixture, so it must make its own world current itself.
    w.MakeCurrent();
    auto* lane = w.CreateObject("l")->AddComponent<TrafficLane>();
    const std::vector<Vec3> corner = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
    lane->SetPoints(corner);
    EXPECT_FLOAT_EQ(lane->length(), 20.0f);
    // The first leg is 10 m long, so 15 m is 5 m up the second one.
    EXPECT_EQ(lane->PointAt(15), Vec3(10, 0, 5));
    EXPECT_EQ(lane->PointAt(99), Vec3(10, 0, 10));  // an open lane ends
    // The nearest point of the lane is (10, 0, 4): 10 m of the first leg and 4 m of the second.
    // The 2 m to the side do not count.
    EXPECT_NEAR(lane->Project(Vec3(12, 0, 4)), 14.0f, 1e-4f);
    EXPECT_NEAR(lane->DirectionAt(5).x, 1.0f, 1e-5f);
    lane->SetPoints(corner, true);  // now back to the start as well
    // Closing the lane adds the side from (10, 0, 10) back to the origin, the square root of 200
    // or about 14.14 m, so it is now some 34.14 m long.
    EXPECT_NEAR(lane->length(), 20.0f + std::sqrt(200.0f), 1e-4f);
    // Past the end a closed lane goes on from its start: 5 m beyond the full length is 5 m along
    // the first leg.
    EXPECT_NEAR(glm::length(lane->PointAt(lane->length() + 5) - Vec3(5, 0, 0)), 0.0f, 1e-4f);
    // One metre is left to the seam and the target lies one metre after it, which makes 2.
    EXPECT_NEAR(lane->Ahead(lane->length() - 1, 1), 2.0f, 1e-4f);
}

namespace {
// Keeps the tag of whatever its object begins to touch, in order, so a test can tell both whether
// there was a crash and with what.
class CrashLog : public Component {
public:
    std::vector<std::string> tags;
    void OnCollisionEnter(Collision& c) override { tags.push_back(c.tag()); }
};
}  // namespace

TEST_F(TrafficTest, ThePlayerCanRunIntoATrafficCar) {
    TrafficLane* lane = StraightLane(300);
    // Set before the car is made, so it never has a speed to gather and is still at 60 m when it
    // is hit.
    lane->speedLimit = 0;  // parked in the lane
    TrafficCar* traffic = Car(lane, 60);
    GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 20));
    player->SetTag("Player");
    auto* crashes = player->AddComponent<CrashLog>();
    Seconds(1);
    // The middles are 40 m apart, which 12 m/s covers in little over 3 s, so the 5 s below leave
    // time for the impact and for coming to rest.
    player->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 12));
    Seconds(5);
    // The exact list matters: a second entry would mean a second impact or that the body had
    // struck something else, such as the ground.
    EXPECT_EQ(crashes->tags, (std::vector<std::string>{"TrafficCar"}));
    EXPECT_EQ(traffic->gameObject().tag(), "TrafficCar");
    EXPECT_NEAR(traffic->transform().position().z, 60.0f, 1e-3f);  // a kinematic car is not pushed
    // 2.2 m is half the traffic car and 2 m just under half the player's car, so a slight overlap
    // is tolerated but not driving through.
    EXPECT_LT(player->transform().position().z, 60.0f - 2.2f - 2.0f);  // stopped at its tail
}

TEST_F(TrafficTest, DrivesOnIntoTheNextLaneAndStopsWhereTheRoadEnds) {
    TrafficLane* first = StraightLane(50);
    auto* second = world.CreateObject("second")->AddComponent<TrafficLane>();
    second->SetPoints({Vec3(0, 0, 50), Vec3(30, 0, 50)});
    // The way on leaves at the very end of the first lane, and the second lane begins at that same
    // point, so the car's path has no jump.
    first->exits.push_back({first->length(), second->HandleAs<TrafficLane>(), 0});
    // A red line just into the next lane: seen from the first one already.
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Red);
    second->stopLines.push_back({3, light->HandleAs<TrafficLightGroup>()});
    TrafficCar* car = Car(first, 10);
    float furthest = 0;
    for (int i = 0; i < 20 * 50; ++i) {
        Frames(1);
        // The distance starts again when the car changes lanes, so the first lane's 50 m are added
        // from then on. This puts both lanes on one scale, with the red line at 53 m.
        float front = car->lane.get() == first ? Front(car) : first->length() + Front(car);
        furthest = std::max(furthest, front);
    }
    EXPECT_LE(furthest, first->length() + 3.0f);
    EXPECT_EQ(car->speed, 0.0f);
    light->SetPhase(LightPhase::Green);
    Seconds(30);
    EXPECT_EQ(car->lane.get(), second);
    // Where there is no further exit the middle of the car, not its bumper, comes to rest at the
    // lane's end: 30 m along, which is x = 30.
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
    // Two groups of 25 s green and 5 s yellow make a 60 s cycle. At 27 s the yellow has 3 s left,
    // 150 steps; at 40 s group a waits until 60 s, 1000 steps; 61 s is 1 s into the next cycle,
    // which leaves 24 s of green, 1200 steps.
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
        // Kept inactive until the groups and the offset are in place, so that it starts with both
        // already set.
        o->SetActive(false);
        auto* junction = o->AddComponent<TrafficJunction>();
        junction->groups = {a->HandleAs<TrafficLightGroup>(), b->HandleAs<TrafficLightGroup>()};
        junction->startOffset = c.offset;
        o->SetActive(true);
        Frames(1);  // the frame that starts it takes the first step
        EXPECT_EQ(a->phase(), c.a);
        EXPECT_EQ(b->phase(), c.b);
        // One step has been taken, so this stops one short of the change and the single frame
        // below must bring it.
        Frames(c.framesToNextChange - 2);
        EXPECT_EQ(a->phase(), c.a);
        Frames(1);
        EXPECT_NE(a->phase(), c.a);
        world.ClearScene();
    }
}

TEST_F(TrafficTest, PassesWhatStandsInItsLaneForNoLightOnceTheOtherLaneIsClear) {
    struct Case {
        const char* what;
        bool passingLane;   // the lane has room beside it
        bool blockerAtRed;  // a traffic car waiting at a red line stands there, not the player
        bool oncoming;      // a car comes the other way beside the parked one
        bool passes;
    };
    const Case cases[] = {
        {"the player's car parked in the lane", true, false, false, true},
        {"no room beside the lane", false, false, false, false},
        {"a car waiting at a red light", true, true, false, false},
        {"oncoming traffic first, then passes", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrafficLane* lane = StraightLane(400);
        // A positive offset is to the left, towards x = -4, where the oncoming lane is laid in the
        // last case.
        if (c.passingLane) lane->passOffsets = {4};
        GameObject* player = nullptr;
        if (c.blockerAtRed) {
            TrafficLightGroup* light = Light("light");
            light->SetPhase(LightPhase::Red);
            // The waiting car's middle is at 80, so its front is a little short of the line at 85.
            // The light is never changed, so it stays there for the whole run.
            lane->stopLines.push_back({85, light->HandleAs<TrafficLightGroup>()});
            Car(lane, 80, "waiting");
        } else {
            player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 80));
            player->SetTag("Player");
        }
        TrafficCar* oncoming = nullptr;
        if (c.oncoming) {
            // The lane beside, 4 m to the left, driven the other way.
            auto* back = world.CreateObject("back")->AddComponent<TrafficLane>();
            // Its points run from z = 400 down to 0, so 220 m along it is z = 180, or 100 m beyond
            // the parked car.
            back->SetPoints({Vec3(-4, 0, 400), Vec3(-4, 0, 0)});
            oncoming = Car(back, 220, "oncoming");  // reaches the parked car in about 20 s
            oncoming->maxSpeed = 5;
        }
        TrafficCar* car = Car(lane, 20);
        // Stays null in the red-light case, where there is no player's car to log; the check after
        // the loop depends on that.
        auto* crashes = player ? player->AddComponent<CrashLog>() : nullptr;
        float closestOncoming = 1e9f;
        bool pulledOutEarly = false;
        for (int i = 0; i < 45 * 50; ++i) {
            Frames(1);
            if (oncoming) {
                closestOncoming = std::min(closestOncoming, glm::length(car->transform().position() - oncoming->transform().position()));
                // Catches a car that is more than 1 m out while the oncoming one still has the
                // greater z, that is, has not yet gone by. Ending up past the parked car would not
                // reveal this.
                if (car->offset() > 1 && oncoming->transform().position().z > car->transform().position().z) pulledOutEarly = true;
            }
        }
        if (c.passes) {
            EXPECT_GT(car->transform().position().z, 120.0f) << "got by";
            EXPECT_NEAR(car->offset(), 0, 1e-3f) << "back in its lane";
            EXPECT_NEAR(car->transform().position().x, 0, 1e-3f);
        } else {
            EXPECT_LT(Front(car), 80.0f);
            EXPECT_FALSE(car->passing());
        }
        if (crashes) {
            EXPECT_TRUE(crashes->tags.empty()) << "the parked car was never touched";
        }
        if (oncoming) {
            EXPECT_FALSE(pulledOutEarly) << "it waited for the oncoming car";
            EXPECT_GT(closestOncoming, 3.0f);
        }
        // Clearing the scene takes the ground with it, and SetUp runs once for the whole test, so
        // it has to be laid again for the next case.
        world.ClearScene();
        Ground();
    }
}

// A person waiting at a red light moves off a moment after the green, not at once: the car
// behind waits with them, and only a player who then stays standing is passed.
TEST_F(TrafficTest, BehindThePlayerAtARedLightItWaitsForTheGreenAndAMomentMore) {
    TrafficLane* lane = StraightLane(400);
    lane->passOffsets = {4};
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Red);
    // The player's car at 80 stands just short of this line, so it is waiting for the light rather
    // than parked in an open lane.
    lane->stopLines.push_back({85, light->HandleAs<TrafficLightGroup>()});
    GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 80));
    player->SetTag("Player");
    TrafficCar* car = Car(lane, 20);
    car->passOnGreen = true;  // as the free drive's traffic: the pass crosses the junction
    Seconds(20);
    EXPECT_FALSE(car->passing());
    light->SetPhase(LightPhase::Green);
    float furthestOut = 0;
    for (int i = 0; i < 2 * 50; ++i) {
        Frames(1);
        // The sideways offset is watched besides passing(), so that even a slight start of pulling
        // out in those two seconds is noticed.
        furthestOut = std::max(furthestOut, car->offset());
    }
    EXPECT_FALSE(car->passing()) << "two seconds into the green";
    EXPECT_LT(furthestOut, 0.01f);
    // The player's car never moves in this test, so once the wait is over it becomes an obstacle
    // to go round.
    Seconds(25);
    EXPECT_GT(car->transform().position().z, 120.0f) << "a player who stays standing on the green is passed";
}

TEST_F(TrafficTest, CutOffItBrakesHardButNotAllAtOnce) {
    TrafficLane* lane = StraightLane(300);
    TrafficCar* car = Car(lane, 20);
    car->speed = 11;  // 40 km/h
    Frames(1);
    // A body pulls in two metres ahead of its bumper: closer than it can stop.
    GameObject* cut = Box("cutIn", Vec3(0, 0.8f, Front(car) + 2 + 2.2f), Vec3(1.8f, 1.4f, 4.4f));
    // Being kinematic it stays where it was put, with its near end 2 m ahead of the car: the 2.2 m
    // added to its position are half its own length.
    cut->AddComponent<Rigidbody>()->SetKinematic(true);
    float last = car->speed;
    float hardest = 0;
    for (int i = 0; i < 50 && car->speed > 0; ++i) {
        Frames(1);
        // The speed lost in one step over 0.02 s is the braking rate. The step that ends at 0 is
        // left out, because there the car may be brought to rest at the body rather than by
        // braking alone.
        if (car->speed > 0) hardest = std::max(hardest, (last - car->speed) / 0.02f);
        last = car->speed;
    }
    EXPECT_GT(hardest, car->braking) << "it did brake hard";
    EXPECT_LE(hardest, 2 * car->braking + 0.01f) << "but no harder than it can";
    EXPECT_LT(Front(car), cut->transform().position().z - 2.2f + 0.01f) << "and stopped at the body, not in it";
}

TEST_F(TrafficTest, WaitsAtAGreenLineWhileItsWayOutOfTheJunctionIsTaken) {
    TrafficLane* lane = StraightLane(300);
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Green);
    // The last number is how far past the line the way out must be free: 25 m, so up to 100 + 25 =
    // 125 m. The standing body reaches from 114.8 to 119.2 m and so lies within it.
    lane->stopLines.push_back({100, light->HandleAs<TrafficLightGroup>(), 25});
    // Something stands 15 m past the line, inside the junction's way out.
    GameObject* standing = Box("standing", Vec3(0, 0.8f, 117), Vec3(1.8f, 1.4f, 4.4f));
    standing->AddComponent<Rigidbody>()->SetKinematic(true);
    TrafficCar* car = Car(lane, 40);
    Seconds(20);
    EXPECT_LE(Front(car), 100.0f) << "it did not drive into the junction";
    // Shows that the car came right up to the line and is held there, not far back behind the body
    // or for some other reason.
    EXPECT_GT(Front(car), 100.0f - car->gap - 1.0f);
    // Once the way out is free it goes.
    standing->SetActive(false);
    Seconds(10);
    EXPECT_GT(Front(car), 150.0f);
}

namespace {

// A junction in miniature: lane A runs north; at 100 m a way off leads round a corner onto lane
// B running east from (6, 0, 106).
struct Corner {
    TrafficLane* a;
    TrafficLane* turn;
    TrafficLane* b;
};

}  // namespace

class TrafficTurnTest : public TrafficTest {
protected:
    // Joins the three lanes end to start: the turn begins on lane A at z = 100 and ends at (6, 0,
    // 106), where B begins. If these points did not match, a car would jump as it changed lanes.
    Corner MakeCorner() {
        Corner c{StraightLane(300), world.CreateObject("turn")->AddComponent<TrafficLane>(),
                 world.CreateObject("b")->AddComponent<TrafficLane>()};
        c.turn->SetPoints({Vec3(0, 0, 100), Vec3(0.4f, 0, 102.5f), Vec3(1.8f, 0, 104.2f), Vec3(3.5f, 0, 105.6f), Vec3(6, 0, 106)});
        c.turn->speedLimit = 5;
        c.b->SetPoints({Vec3(6, 0, 106), Vec3(300, 0, 106)});
        c.a->exits.push_back({100, c.turn->HandleAs<TrafficLane>(), 0});
        c.turn->exits.push_back({c.turn->length(), c.b->HandleAs<TrafficLane>(), 0});
        return c;
    }
    // Takes a point on the ground and lifts the box 0.8 m; as it is 1.4 m high, its underside
    // clears the ground by 0.1 m. A yaw of 90 sets it lengthwise along lane B.
    GameObject* Standing(const char* name, const Vec3& at, float yaw = 0) {
        GameObject* o = Box(name, at + Vec3(0, 0.8f, 0), Vec3(1.8f, 1.4f, 4.4f));
        o->transform().SetEulerAngles({0, yaw, 0});
        o->AddComponent<Rigidbody>()->SetKinematic(true);
        return o;
    }
};

TEST_F(TrafficTurnTest, HeldUpWhereItCannotPassItTurnsOffAtTheNextJunctionIfThatWayIsClear) {
    struct Case {
        const char* what;
        bool turnTaken;  // something stands on the way round the corner too
    };
    const Case cases[] = {{"the way round the corner is clear", false}, {"the way round the corner is taken", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Corner corner = MakeCorner();
        TrafficLightGroup* light = Light("light");
        light->SetPhase(LightPhase::Green);
        // The line's way out covers 97 to 122 m, so the player's car at 112 blocks it even though
        // the light is green.
        corner.a->stopLines.push_back({97, light->HandleAs<TrafficLightGroup>(), 25});
        // The player's car stands just past the junction, and the lane has no room to pass it.
        GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 112));
        player->SetTag("Player");
        // Stands on lane B from about x = 11.8 to 16.2, some 6 m after the corner, so a car that
        // turned would have no room to clear the junction.
        if (c.turnTaken) Standing("standing", Vec3(14, 0, 106), 90);
        TrafficCar* car = Car(corner.a, 40);
        float sharpest = 0;  // degrees the car turned in one step
        Vec3 facing = car->transform().forward();
        for (int i = 0; i < 40 * 50; ++i) {
            Frames(1);
            const Vec3 now = car->transform().forward();
            // The angle between the headings of two successive frames. Rounding can make the dot
            // product slightly more than 1, for which acos gives no number, hence the clamp.
            sharpest = std::max(sharpest, glm::degrees(std::acos(std::clamp(glm::dot(now, facing), -1.0f, 1.0f))));
            facing = now;
        }
        if (c.turnTaken) {
            EXPECT_EQ(car->lane.get(), corner.a);
            EXPECT_LE(Front(car), 97.0f) << "it waits at the line, out of the junction";
        } else {
            // No turn chance is set here, so being held up is what makes the car leave its lane.
            EXPECT_EQ(car->lane.get(), corner.b) << "it went round the corner";
            EXPECT_GT(car->transform().position().x, 50.0f);
            EXPECT_NEAR(car->transform().position().z, 106.0f, 1e-3f);
            EXPECT_LT(sharpest, 4.0f) << "it swung round the corner, not snapping from lane to lane";
        }
        world.ClearScene();
        Ground();
    }
}

TEST_F(TrafficTurnTest, TurningAcrossOncomingTrafficItWaitsAtTheLineUntilTheWayIsClear) {
    Corner corner = MakeCorner();
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Green);
    corner.a->stopLines.push_back({97, light->HandleAs<TrafficLightGroup>(), 25});
    // The oncoming lane, 4 m to the west, crossed by the turn near 104 m.
    auto* oncoming = world.CreateObject("oncoming")->AddComponent<TrafficLane>();
    oncoming->SetPoints({Vec3(-4, 0, 300), Vec3(-4, 0, 0)});
    // This lane is driven towards smaller z, so the distance is 300 - 104 = 196.
    const float crossing = oncoming->Project(Vec3(-4, 0, 104));
    // The turning car must give way to traffic on the 45 m before the crossing, here from 151 to
    // 196 m along the oncoming lane.
    corner.a->exits[0].giveWay.push_back({oncoming->HandleAs<TrafficLane>(), crossing - 45, crossing});
    TrafficCar* car = Car(corner.a, 60);
    // With a chance of 1 the car takes the turn whenever it may, so a delay comes from giving way
    // and not from the draw.
    car->turnChance = 1;
    // Coming at 8 m/s it reaches the crossing about 8 s after the turning car could.
    TrafficCar* other = Car(oncoming, crossing - 75, "other");
    // Speed is set along with its limit, so it comes at a steady 8 m/s from the start and needs
    // about 9.4 s for the 75 m to the crossing.
    other->maxSpeed = other->speed = 8;
    bool turnedBeforeItPassed = false;
    float closest = 1e9f;
    for (int i = 0; i < 30 * 50; ++i) {
        Frames(1);
        // The other car drives towards smaller z, so while its z is above 104 it has yet to reach
        // the crossing.
        if (car->lane.get() != corner.a && other->transform().position().z > 104) turnedBeforeItPassed = true;
        closest = std::min(closest, glm::distance(car->transform().position(), other->transform().position()));
    }
    EXPECT_FALSE(turnedBeforeItPassed) << "it gave way";
    EXPECT_GT(closest, 3.0f);
    EXPECT_EQ(car->lane.get(), corner.b) << "and then turned";
}

TEST_F(TrafficTurnTest, TurnsAtRandomAreTheSameForTheSameSeedAndNeverAtNoChance) {
    // Five ways off a long lane, each to a short dead end: where a car ends up is the turns it drew.
    auto endsOn = [&](unsigned seed, float chance) {
        // Each call builds the whole road anew and clears it at the end, so two runs with one seed
        // start alike and must end on the same stub.
        TrafficLane* main = StraightLane(700);
        std::vector<TrafficLane*> stubs;
        for (int k = 0; k < 5; ++k) {
            const float at = 100.0f + 100.0f * static_cast<float>(k);
            auto* stub = world.CreateObject("stub")->AddComponent<TrafficLane>();
            stub->SetPoints({Vec3(0, 0, at), Vec3(20, 0, at)});
            main->exits.push_back({at, stub->HandleAs<TrafficLane>(), 0});
            stubs.push_back(stub);
        }
        TrafficCar* car = Car(main, 20);
        // Seed and chance are set before the first frame, so they hold for every draw the car
        // makes on its way.
        car->seed = seed;
        car->turnChance = chance;
        Seconds(80);
        // Stays -1 if the car is on none of the side roads, which is what a chance of 0 must give.
        int where = -1;
        for (int k = 0; k < 5; ++k) {
            if (car->lane.get() == stubs[static_cast<std::size_t>(k)]) where = k;
        }
        world.ClearScene();
        Ground();
        return where;
    };
    std::vector<int> ends;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        ends.push_back(endsOn(seed, 0.3f));
        EXPECT_EQ(endsOn(seed, 0.3f), ends.back()) << seed;
        EXPECT_EQ(endsOn(seed, 0), -1) << "no chance, no turn";
    }
    // unique drops only neighbouring duplicates, so the ends are sorted first. A car that took no
    // turn counts as one more outcome, -1.
    std::sort(ends.begin(), ends.end());
    EXPECT_GE(std::unique(ends.begin(), ends.end()) - ends.begin(), 3) << "the seeds draw different turns";
}

TEST_F(TrafficTest, AtYellowItStopsShortOfAJunctionItCouldNotLeaveThoughItWouldHaveGoneOn) {
    struct Case {
        const char* what;
        bool wayOutTaken;
        bool stops;
    };
    const Case cases[] = {{"way out free: too close to stop comfortably, it goes on", false, false},
                          {"way out taken: it brakes hard and stops at the line", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrafficLane* lane = StraightLane(300);
        TrafficLightGroup* light = Light("light");
        // No junction drives this light, so it stays yellow for the full 6 s and cannot decide the
        // case by turning red.
        light->SetPhase(LightPhase::Yellow);
        lane->stopLines.push_back({100, light->HandleAs<TrafficLightGroup>(), 25});
        if (c.wayOutTaken) {
            GameObject* standing = Box("standing", Vec3(0, 0.8f, 117), Vec3(1.8f, 1.4f, 4.4f));
            standing->AddComponent<Rigidbody>()->SetKinematic(true);
        }
        // 9 m short of where it would stop for the line, at 40 km/h: 12 m to stop comfortably, 6 m braking hard.
        TrafficCar* car = Car(lane, 100 - 2.5f - 9 - 2.2f);
        // The front starts at 88.5 m with 9 m to the stopping place at 97.5. That is less than the
        // 12 m of a comfortable stop but more than the 6 m of a hard one, so both choices are open
        // to it.
        car->speed = 11;
        Seconds(6);
        if (c.stops) {
            EXPECT_LE(Front(car), 100.0f);
        } else {
            EXPECT_GT(Front(car), 120.0f);
        }
        world.ClearScene();
        Ground();
    }
}

TEST_F(TrafficTurnTest, ACarDrivingOnOutOfTheJunctionDoesNotHideWhatStandsBeyondIt) {
    Corner corner = MakeCorner();
    TrafficLightGroup* light = Light("light");
    light->SetPhase(LightPhase::Green);
    // The way out checked from this line ends at 97 + 25 = 122 m, and the body at 116 m lies
    // across it.
    corner.a->stopLines.push_back({97, light->HandleAs<TrafficLightGroup>(), 25});
    // Something stands across the way out, past the corner.
    Standing("standing", Vec3(0, 0, 116));
    // A car ahead turns off round the corner; the one behind goes straight on.
    TrafficCar* leader = Car(corner.a, 80, "leader");
    // The leader is certain to turn off, while the follower 10 m behind keeps its default chance.
    // At first the leader is the nearest thing ahead, with the standing body beyond it.
    leader->turnChance = 1;
    TrafficCar* car = Car(corner.a, 70);
    float stoodAt = -1;
    for (int i = 0; i < 20 * 50; ++i) {
        Frames(1);
        // Keeps just the first halt, because the car drives on later. The first frames are skipped
        // so that a car still at rest from being placed is not taken for one that has stopped.
        if (stoodAt < 0 && i > 10 && car->speed == 0) stoodAt = Front(car);
    }
    EXPECT_EQ(leader->lane.get(), corner.b);
    EXPECT_GT(stoodAt, 97.0f - car->gap - 1.0f);
    EXPECT_LE(stoodAt, 97.0f) << "the one behind stopped at the line rather than in the junction";
    EXPECT_EQ(car->lane.get(), corner.b) << "and, held there, turned off too";
}

TEST_F(TrafficTest, PullsOutPastACarStandingInItsLaneByEitherSideNeverStallingHalfway) {
    // The kerb side leaves less room than the oncoming side: a car that stops right behind the
    // parked one cannot swing out round its corner there.
    for (float offset : {4.0f, -2.0f}) {
        SCOPED_TRACE(offset);
        TrafficLane* lane = StraightLane(400);
        // The lane offers a single offset, so the car has no choice of side and each side is
        // tested by itself.
        lane->passOffsets = {offset};
        GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 80));
        player->SetTag("Player");
        TrafficCar* car = Car(lane, 20);
        // Long enough for the drive up, the pass and the return; a car that stalled beside or
        // behind the parked one would still be near 80 m.
        Seconds(40);
        EXPECT_GT(car->transform().position().z, 120.0f) << "got by";
        EXPECT_FALSE(car->passing());
        world.ClearScene();
        Ground();
    }
}

TEST_F(TrafficTest, PullingOutAndBackInItsHeadingSwingsAsSmoothlyAsInATurn) {
    // Out on the oncoming side and on the kerb side, and out once an oncoming car has gone by.
    struct Case {
        float offset;
        bool oncoming;
    };
    for (const Case& c : {Case{4.0f, false}, Case{-2.0f, false}, Case{4.0f, true}}) {
        SCOPED_TRACE(c.offset);
        TrafficLane* lane = StraightLane(400);
        lane->passOffsets = {c.offset};
        GameObject* player = MakeRoadCar(world, "Car_0", Vec3(0, 0.6f, 80));
        player->SetTag("Player");
        if (c.oncoming) {
            auto* back = world.CreateObject("back")->AddComponent<TrafficLane>();
            back->SetPoints({Vec3(-4, 0, 400), Vec3(-4, 0, 0)});
            // Starts at z = 400 - 250 = 150 and needs nearly 12 s at 6 m/s to reach the parked car
            // at 80, so the passing car has to wait for it first.
            Car(back, 250, "oncoming")->maxSpeed = 6;
        }
        TrafficCar* car = Car(lane, 20);
        Vec3 facing = car->transform().forward();
        float sharpest = 0, furthestOut = 0;
        for (int i = 0; i < 50 * 50; ++i) {
            Frames(1);
            const Vec3 now = car->transform().forward();
            // The largest change of heading in one frame. At 50 frames a second the limit of 4
            // degrees below is a swing of 200 degrees a second, while a snap to a new direction
            // would appear here as one large step.
            sharpest = std::max(sharpest, glm::degrees(std::acos(std::clamp(glm::dot(now, facing), -1.0f, 1.0f))));
            facing = now;
            // The kerb side has negative offsets, so the size is compared without its sign;
            // reaching the full offset shows that the smooth heading was not won by hardly pulling
            // out.
            furthestOut = std::max(furthestOut, std::fabs(car->offset()));
        }
        EXPECT_NEAR(furthestOut, std::fabs(c.offset), 1e-3f) << "it did pull out all the way";
        EXPECT_GT(car->transform().position().z, 120.0f) << "and got by";
        EXPECT_NEAR(car->offset(), 0, 1e-3f);
        EXPECT_LT(sharpest, 4.0f) << "its heading swung round, never snapping";
        // The lane runs along +Z, so a dot product near 1 means that no sideways angle is left
        // over from the return.
        EXPECT_NEAR(glm::dot(facing, Vec3(0, 0, 1)), 1.0f, 1e-4f) << "back in, it faces along the lane";
        world.ClearScene();
        Ground();
    }
}
