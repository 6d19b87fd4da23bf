/*
 * Drives a car straight along Z into walls and trigger zones and checks the static flags that the
 * track components raise and clear. Pusher holds the speed, so contact times follow from
 * distances: the nose is 2.1 m ahead of the car's centre, and a zone's near face lies half its
 * depth before its own centre. SetUp raises the flags beforehand, so a component that does not
 * clear its own at the start shows up.
 */
#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

// Slides its body along +Z at a steady speed, weightless, like a car driven straight.
class Pusher : public Component {
public:
    float speed = 8.0f;
    void FixedUpdate() override {
        // Set anew on each physics step, so drag or a contact cannot slow the car for long and its
        // position stays close to speed times time.
        if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity({0, 0, speed});
    }
};

class TrackTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Finish_Collision::Finish = CollisionDetect::gameOver = mission_failed::m_failed = true;
        t_light_red::kirmizi = true;
        OkManager::ileri_git = OkManager::saga_don = OkManager::sola_don = OkManager::sign = true;
    }
    GameObject* Car(float z = 0, const char* tag = "Player") {
        GameObject* car = Box("Car_0", {0, 1, z}, {1.8f, 1.2f, 4.2f});
        car->SetTag(tag);
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1300);
        rb->useGravity = false;
        car->AddComponent<Pusher>();
        car->AddComponent<CollisionDetect>();
        car->AddComponent<mission_failed>();
        return car;
    }
    GameObject* Zone(const char* name, float z, const char* tag = "Untagged") {
        GameObject* zone = Box(name, {0, 1, z}, {4, 3, 1}, true);
        zone->SetTag(tag);
        return zone;
    }
};

}  // namespace

TEST_F(TrackTest, StartingComponentsClearTheirFlags) {
    Car();
    world.CreateObject("lights")->AddComponent<t_light_red>();
    world.CreateObject("arrows")->AddComponent<OkManager>();
    Frames(1);
    EXPECT_FALSE(CollisionDetect::gameOver);
    EXPECT_FALSE(mission_failed::m_failed);
    EXPECT_FALSE(t_light_red::kirmizi);
    EXPECT_FALSE(OkManager::ileri_git || OkManager::saga_don || OkManager::sola_don || OkManager::sign);
    EXPECT_TRUE(Finish_Collision::Finish) << "the lap controller clears this one, not the zone";
}

TEST_F(TrackTest, OnlyObstaclesAndTrafficCountAsACrash) {
    struct Case { const char* tag; bool trigger; bool crash; };
    const Case cases[] = {
        {"engel", false, true}, {"TrafficCar", false, true}, {"Untagged", false, false},
        {"fail", false, false}, {"engel", true, false},  // a trigger is no solid contact
    };
    for (const Case& c : cases) {
        GameObject* car = Car();
        GameObject* wall = Box("wall", {0, 1, 6}, {6, 2, 0.5f}, c.trigger);
        wall->SetTag(c.tag);
        Frames(1);
        // SetUp or a crash in the case before may have left the flag raised; the new car's start
        // has to clear it.
        ASSERT_FALSE(CollisionDetect::gameOver);
        // The wall's near face is at 5.75 m and the nose starts at 2.1 m, so at 8 m/s they meet
        // after about 0.46 s.
        Seconds(1.5);
        EXPECT_EQ(CollisionDetect::gameOver, c.crash) << c.tag << (c.trigger ? " trigger" : "");
        Destroy(car);
        Destroy(wall);
        Frames(1);
    }
}

TEST_F(TrackTest, AFailZoneSetsItsFlagAndLeavingKeepsIt) {
    Car();
    Zone("wrong way", 10, "fail");  // the nose reaches it after 0.93 s
    // Its near face at 3.5 m is met after about 0.18 s, so the check at 0.6 s comes after contact
    // with an untagged zone and before the fail zone.
    Zone("plain zone", 4);
    Frames(1);
    Seconds(0.6);  // into and through the plain zone only
    EXPECT_FALSE(mission_failed::m_failed);
    Seconds(0.6);
    EXPECT_TRUE(mission_failed::m_failed);
    Seconds(1.5);  // well past it
    EXPECT_TRUE(mission_failed::m_failed);
}

TEST_F(TrackTest, RedLightAndFinishZonesReactToThePlayerOnly) {
    GameObject* red = Zone("red", 5);
    red->AddComponent<t_light_red>();
    GameObject* line = Zone("finish line", 10);
    line->AddComponent<Finish_Collision>();
    // No lap controller runs here to clear the flag that SetUp raised.
    Finish_Collision::Finish = false;
    GameObject* other = Car(0, "TrafficCar");
    Frames(1);
    Seconds(2);
    EXPECT_FALSE(t_light_red::kirmizi);
    EXPECT_FALSE(Finish_Collision::Finish);
    Destroy(other);
    Car(0);
    // The nose is then at 2.1 + 8 * 0.8 = 8.5 m: past the red zone's near face at 4.5 m, short of
    // the finish line's at 9.5 m.
    Seconds(0.8);
    EXPECT_TRUE(t_light_red::kirmizi);
    EXPECT_FALSE(Finish_Collision::Finish);
    Seconds(1.0);
    EXPECT_TRUE(Finish_Collision::Finish);
}

TEST_F(TrackTest, SignZonesLightTheirArrowWhileInsideAndWorkOnce) {
    GameObject* arrows = world.CreateObject("arrows");
    auto* ok = arrows->AddComponent<OkManager>();
    GameObject* right = world.CreateObject("sag");
    GameObject* left = world.CreateObject("sol");
    GameObject* ahead = world.CreateObject("ileri");
    GameObject* board = world.CreateObject("yon_sign");
    ok->sag = right->handle();
    ok->sol = left->handle();
    ok->ileri = ahead->handle();
    ok->yon_sign = board->handle();
    GameObject* zone = Box("turn right", {0, 1, 6}, {4, 3, 3}, true);
    zone->AddComponent<yon_sag>();
    // The zone is gone before the test ends, which leaves the raw pointer unusable; the handle can
    // still be asked and turns false.
    Handle<GameObject> zoneHandle = zone->handle();
    GameObject* car = Car();
    car->GetComponent<Pusher>()->speed = 4;
    Frames(2);
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    // At 4 m/s the nose is now near 6.3 m, and the zone reaches from 4.5 m to 7.5 m.
    Seconds(1.0);  // the nose is in the zone
    EXPECT_TRUE(OkManager::saga_don);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf() || ahead->activeSelf() || board->activeSelf());
    Seconds(2.5);  // out the far side
    EXPECT_FALSE(OkManager::saga_don);
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(zoneHandle) << "the zone removed itself";
    // Back through the same spot: nothing lights.
    car->GetComponent<Pusher>()->speed = -4;
    Seconds(3);
    EXPECT_FALSE(OkManager::saga_don);
    EXPECT_FALSE(right->activeSelf());
}

TEST_F(TrackTest, APinGoesOnFirstContactAndItsTimeStays) {
    GameObject* pin = Zone("pin", 5);
    auto* p = pin->AddComponent<DestroyPin>();
    p->timer = 60;
    Handle<GameObject> h = pin->handle();
    Frames(1);
    // Starting the pin must leave the preset time as it is.
    EXPECT_FLOAT_EQ(FindObjectOfType<DestroyPin>()->timer, 60);
    Car();
    Seconds(1.5);
    EXPECT_FALSE(h);
    EXPECT_EQ(FindObjectOfType<DestroyPin>(), nullptr);
}

TEST_F(TrackTest, ACircuitsFinishLineCountsOnlyOnceItsHalfwayGateIsPassed) {
    GameObject* line = Zone("finish", 5);
    auto* fc = line->AddComponent<Finish_Collision>();
    fc->armed = false;
    Zone("halfway", 15)->AddComponent<LapHalfway>()->line = fc->HandleAs<Finish_Collision>();
    Finish_Collision::Finish = false;
    GameObject* car = Car(0);
    // The nose gets to about 11.7 m: over the line at 5 m, but short of the gate's near face at
    // 14.5 m.
    Seconds(1.2);  // over the line: not a lap yet
    EXPECT_FALSE(Finish_Collision::Finish);
    EXPECT_FALSE(fc->armed);
    Seconds(1.5);  // through the gate
    EXPECT_TRUE(fc->armed);
    EXPECT_FALSE(Finish_Collision::Finish);
    // Skips the rest of the lap: the car is before the line again and meets it as a new contact,
    // this time with the line armed.
    car->transform().SetPosition({0, 1, -4});  // round again to the line
    Seconds(1.5);
    EXPECT_TRUE(Finish_Collision::Finish);
}
