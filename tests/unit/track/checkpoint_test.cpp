/*
 * Moves a box car by hand through a route's marker and checks the route counters, the marker's
 * moves, the clock pickup, the mission timer and the red-light record. The counters are static
 * fields, so they outlive a scene: SetUp puts them in a known state and Route builds a scene whose
 * first frame sets them again. Tests then place the car with MoveCar or DriveThrough, which also
 * run frames so that trigger contacts are handled, and read back the statics and positions. Tests
 * without a route share just the physics world.
 */
#include <gtest/gtest.h>

#include <string>

#include "../physics/physics_fixture.h"
#include "platform/traffic/traffic_light.h"
#include "platform/ui/graphics.h"
#include "track/checkpoint.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

// A route laid along +X at 20 m spacing, its marker, and a weightless car moved by hand.
class CheckpointTest : public PhysicsTest {
protected:
    // The statics keep their values from one test to the next. point_number begins at 7, not 0, so
    // that a later check for 0 shows that starting the route reset it.
    void SetUp() override {
        PhysicsTest::SetUp();
        Checkpoint::time = Checkpoint::cp_point = Checkpoint::cp_total = 0;
        point::point_number = 7;
    }
    // Everything is built before the one frame at the end, since that frame starts the route and
    // moves the car and the marker. Call it on an empty scene; the loop over cases clears the
    // world before calling it again.
    void Route(int positions) {
        car = Box("Car_0", {0, 1, -40}, {1.8f, 1.2f, 4.2f});
        car->SetTag("Player");
        car->AddComponent<Rigidbody>()->useGravity = false;
        GameObject* content = world.CreateObject("level");
        cp = content->AddComponent<Checkpoint>();
        cp->levelTime = 75;
        for (int k = 0; k < positions; ++k) {
            GameObject* p = world.CreateObject("pt_" + std::to_string(k), content);
            p->transform().SetPosition({20.0f * static_cast<float>(k + 1), 0, 0});
            cp->pt.push_back(p->handle());
        }
        GameObject* start = world.CreateObject("carPos", content);
        start->transform().SetPose({0, 1, -10}, EulerDegrees({0, 90, 0}));
        cp->carPos = start->handle();
        // The marker is 6 m wide and the spots are 20 m apart, so a car at one spot cannot touch
        // the marker at its neighbour. It is built at the origin, which is none of the spots.
        marker = Box("checkpoint", {0, 0, 0}, {6, 4, 6}, true);
        marker->SetTag("cp");
        marker->AddComponent<point>();
        Frames(1);
    }
    // The car into a spot and out again, a few steps each.
    void DriveThrough(const Vec3& at) {
        MoveCar(at + Vec3(0, 1, 0));
        // Backs out at the same x to z = -30, well clear of the spots at z = 0, so that the next
        // visit is a fresh entry into the trigger.
        MoveCar({at.x, 1, -30});
    }
    // Writes the transform and then runs three frames, so that physics has taken in the new place
    // before the caller checks a counter.
    void MoveCar(const Vec3& at) {
        car->transform().SetPosition(at);
        Frames(3);
    }
    Vec3 MarkerAt() const { return marker->transform().position(); }
    // Must keep the same spacing as Route: Spot(0) is at x = 20 and Spot(2) at x = 60.
    Vec3 Spot(int k) const { return {20.0f * static_cast<float>(k + 1), 0, 0}; }

    // Null until Route has run, and stale after world.ClearScene() until Route runs again.
    GameObject* car = nullptr;
    GameObject* marker = nullptr;
    Checkpoint* cp = nullptr;
};

}  // namespace

// The car was built at z = -40, so z = -10 and the yaw of 90 can come only from carPos; 75 is the
// levelTime given in Route.
TEST_F(CheckpointTest, TheRouteSetsItsCountersAndPutsTheCarAndTheMarkerAtTheStart) {
    Route(5);
    EXPECT_EQ(Checkpoint::time, 75);
    EXPECT_EQ(Checkpoint::cp_total, 5);
    EXPECT_EQ(Checkpoint::cp_point, 0);
    EXPECT_EQ(point::point_number, 0);
    EXPECT_EQ(MarkerAt(), Spot(0));
    EXPECT_NEAR(car->transform().position().z, -10, 1e-3f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 0.1f);
}

TEST_F(CheckpointTest, EachPassMovesTheMarkerOnAndTheLastBringsItBackToTheFirst) {
    struct Case {
        int positions;
    };
    for (Case c : {Case{5}, Case{1}}) {
        SCOPED_TRACE(c.positions);
        Route(c.positions);
        for (int pass = 1; pass <= c.positions; ++pass) {
            EXPECT_LT(Checkpoint::cp_point, Checkpoint::cp_total) << "not won before pass " << pass;
            DriveThrough(MarkerAt());
            EXPECT_EQ(Checkpoint::cp_point, pass);
            // With five positions pass 2 leads to Spot(2) and pass 5 to Spot(0), as 5 % 5 is 0.
            // With a single position the marker comes back to the same spot.
            EXPECT_EQ(MarkerAt(), Spot(pass % c.positions));
        }
        EXPECT_GE(Checkpoint::cp_point, Checkpoint::cp_total) << "won on the last pass";
        EXPECT_EQ(point::point_number, 0);
        world.ClearScene();
    }
}

TEST_F(CheckpointTest, OnlyTheMarkersCurrentSpotCounts) {
    Route(3);
    DriveThrough(Spot(0));
    ASSERT_EQ(Checkpoint::cp_point, 1);
    DriveThrough(Spot(0));  // the former spot: nothing there now
    DriveThrough(Spot(2));  // a spot ahead of the marker
    EXPECT_EQ(Checkpoint::cp_point, 1);
    // Standing in the marker counts once; it has to be left and met again.
    MoveCar(Spot(1) + Vec3(0, 1, 0));
    EXPECT_EQ(Checkpoint::cp_point, 2);
    MoveCar(Spot(1) + Vec3(0, 1, 1));
    EXPECT_EQ(Checkpoint::cp_point, 2);
}

// A draw that differs from the start is used as it is. One that equals it becomes 3 - start, so 2
// gives 1, 0 gives 3 and 3 gives 0; the pickup therefore never stays where it was.
TEST(AddTimePlace, ADrawOfTheStartPlaceGoesOppositeAnyOtherDrawStands) {
    struct Case {
        int start, drawn, place;
    };
    const Case cases[] = {{2, 2, 1}, {2, 0, 0}, {2, 1, 1}, {2, 3, 3}, {0, 0, 3}, {3, 3, 0}, {1, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(AddTime::PlaceFor(c.start, c.drawn), c.place) << c.start << " then " << c.drawn;
    }
}

TEST_F(CheckpointTest, APickupGivesBackAShareOfTheClockAndMovesToItsNextPlace) {
    GameObject* bar = world.CreateObject("timeBar");
    auto* image = bar->AddComponent<UiImage>();
    image->fillAmount = 0.1f;
    GameObject* pickup = Box("AddTime", {0, 1, 0}, {4, 2, 4}, true);
    auto* add = pickup->AddComponent<AddTime>();
    for (int k = 0; k < 4; ++k) {
        GameObject* place = world.CreateObject("place_" + std::to_string(k));
        place->transform().SetPosition({100.0f * static_cast<float>(k), 1, 50});
        add->pos[static_cast<std::size_t>(k)] = place->handle();
    }
    Frames(1);
    EXPECT_EQ(pickup->transform().position().x, 100.0f * static_cast<float>(add->rnd)) << "at its start place";
    // Fixes the start place so that the outcome does not hang on the random draw: drawing 2 while
    // at 2 leads to place 1, which is at x = 100.
    add->rnd = 2;
    add->Take(2);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.1f + AddTime::kRefill) << "a share back, not a full bar";
    EXPECT_EQ(pickup->transform().position().x, 100.0f);
    EXPECT_FALSE(add->next);
    image->fillAmount = 0.9f;
    add->Take(0);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f) << "never past full";
}

// The clock reaches 0.02 s, then 2 s, then 1002 s; the last value also shows the thousands
// separator.
TEST_F(CheckpointTest, TheMissionTimerShowsWholeSecondsFromZero) {
    auto* text = world.CreateObject("timerText")->AddComponent<Text>();
    auto* timer = world.CreateObject("timer")->AddComponent<TimerForMission>();
    timer->timerText = text->HandleAs<Text>();
    Frames(1, 0.02);
    EXPECT_EQ(text->text(), "0");
    Seconds(1.98);
    EXPECT_EQ(text->text(), "2");
    Seconds(1000);
    EXPECT_EQ(text->text(), "1,002");
}

TEST_F(CheckpointTest, ARedLightRunStaysRecordedWhenAnotherZoneTurnsRed) {
    // Two approaches: the car runs the first while it is red; the second turning red later
    // (its zone waking up) must not wipe the run out before the controller sees it.
    t_light_red::kirmizi = true;
    TrafficLightGroup* groups[2];
    for (int g = 0; g < 2; ++g) {
        GameObject* o = world.CreateObject(g == 0 ? "A" : "B");
        groups[g] = o->AddComponent<TrafficLightGroup>();
        GameObject* zone = Box("RedLightZone", {40.0f * static_cast<float>(g), 1, 0}, {4, 2, 2}, true);
        zone->AddComponent<t_light_red>();
        groups[g]->redLightZones.push_back(zone->handle());
    }
    groups[0]->SetPhase(LightPhase::Red);
    groups[1]->SetPhase(LightPhase::Green);
    GameObject* player = Box("Car_0", {0, 1, -20}, {1.8f, 1.2f, 4.2f});
    player->SetTag("Player");
    player->AddComponent<Rigidbody>()->useGravity = false;
    Frames(1);
    // The flag was set before the scene was built, so finding it false here shows that starting
    // the zones clears it.
    EXPECT_FALSE(t_light_red::kirmizi) << "cleared when the scene starts";
    player->transform().SetPosition({0, 1, 0});
    Frames(2);
    ASSERT_TRUE(t_light_red::kirmizi);
    groups[1]->SetPhase(LightPhase::Red);
    Frames(2);
    EXPECT_TRUE(t_light_red::kirmizi);
    // And a zone only sees the car while its light is red.
    t_light_red::kirmizi = false;
    // Repeats the drive into the first zone, from outside, with its light now green; the flag was
    // lowered by hand just above, so a new record could come only from this pass.
    groups[0]->SetPhase(LightPhase::Green);
    player->transform().SetPosition({0, 1, -20});
    Frames(2);
    player->transform().SetPosition({0, 1, 0});
    Frames(2);
    EXPECT_FALSE(t_light_red::kirmizi);
}
