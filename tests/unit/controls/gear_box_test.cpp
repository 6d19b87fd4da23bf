/*
 * Shifts a simulated car's gearbox and checks that the gear reaches the drivetrain, the engine
 * sound, the lever's knob and the reversing light, and that a downshift brakes the car for a
 * while. Gears run from -1, reverse, to 5 and are held in a static field that outlives a level;
 * gear g belongs to lever slot g + 1. A test stores its settings before calling Build, whose last
 * frame starts the box. The knob and the selected gear change within the shift call, while the
 * light and the sound are read a frame later.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../vehicle/vehicle_fixture.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "platform/store/settings_store.h"
#include "platform/ui/widgets.h"

using namespace vd;

namespace {

// The default road car with a gearbox, its engine sound, a lever of seven slots (the left-hand
// set mirrored) and a reversing light.
class GearBoxTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Prefs::Use(&store);
        GearBox::manuelGear = 3;  // left over from an earlier level
    }
    void TearDown() override {
        Prefs::Use(nullptr);
        VehicleTest::TearDown();
    }
    void Build() {
        GameObject* canvas = CreateCanvas(world, "Ui");
        lever = CreateUiObject(canvas, "lever", {{0.5f, 0.5f}, {0, 0}, {300, 300}});
        sound = carObject->AddComponent<EngineSound>();
        box = carObject->AddComponent<GearBox>();
        for (int i = 0; i < 7; ++i) {
            auto at = static_cast<std::size_t>(i);
            // Slot i stands at x = 10 * i, so neutral is at 10 and fifth at 60. The left-hand set
            // negates x, so the sign of the knob's x tells which set is in use.
            box->gearTransforms[at] = Rect(lever, Vec2(i * 10.0f, 5.0f));
            box->gearTransformsLeft[at] = Rect(lever, Vec2(-i * 10.0f, 5.0f));
        }
        // It starts at (100, 100), away from every slot, so a knob that was never seated would
        // show.
        knob = CreateUiObject(lever, "knob", {{0.5f, 0.5f}, {100, 100}, {40, 40}});
        knob->SetTag("gearTopuz");
        light = world.CreateObject("reverseLight", carObject);
        box->rearLight = light->handle();
        // The slots, the tagged knob and the light all have to be in place before this frame, in
        // which the box takes up neutral and seats the knob.
        Frames(1);
    }
    Handle<RectTransform> Rect(GameObject* parent, Vec2 at) {
        return CreateUiObject(parent, "slot", {{0.5f, 0.5f}, at, {40, 40}})->GetComponent<RectTransform>()->HandleAs<RectTransform>();
    }
    // Where the knob stands in the lever, whatever it is seated in.
    Vec2 KnobAt() {
        Vec2 at{0, 0};
        // Adds up local positions from the knob to just below the lever, because the knob's own
        // position leaves out that of a slot it hangs under.
        for (Transform* t = &knob->transform(); t && &t->gameObject() != lever; t = t->parent())
            at += Vec2(t->localPosition().x, t->localPosition().y);
        return at;
    }
    float KnobX() { return KnobAt().x; }
    // Passes through each gear in between with the real shift calls, so going down can also set
    // off the downshift brake. The target has to be within -1 to 5, since the box stops there and
    // the loops end only on reaching it.
    void ShiftTo(int gear) {
        while (GearBox::manuelGear < gear) box->ShiftUp();
        while (GearBox::manuelGear > gear) box->ShiftDown();
    }

    SettingsStore store{""};
    EngineSound* sound = nullptr;
    GearBox* box = nullptr;
    GameObject* lever = nullptr;
    GameObject* knob = nullptr;
    GameObject* light = nullptr;
};

TEST_F(GearBoxTest, StartsInNeutralWithTheKnobOnTheNeutralSlotAndNoDrive) {
    Build();
    // SetUp left the static gear at 3, so zero here shows that the box resets it when it starts.
    EXPECT_EQ(GearBox::manuelGear, 0);
    EXPECT_FLOAT_EQ(KnobX(), 10.0f);
    EXPECT_EQ(car->currentGear(), 0);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(sound->gear, 0);
    Drive(0, 1, 0, 0);
    Seconds(2);
    EXPECT_NEAR(car->speed(), 0, 0.05f);
    EXPECT_GT(car->engineRpm(), 3000);  // revving freely
}

TEST_F(GearBoxTest, EachGearSelectsTheDrivetrainsGearTheGearingKnobAndLight) {
    Build();
    struct Row {
        int gear;
        float ratio;
        bool light;
    };
    // The sound's gearing is 3.7 times the row's ratio, so first gives 3.7 * 3.4 = 12.58. Neutral
    // has a ratio of its own, 2.2, though it drives nothing.
    const Row rows[] = {{-1, 3.3f, true}, {0, 2.2f, false}, {1, 3.4f, false}, {2, 2.1f, false},
                        {3, 1.45f, false}, {4, 1.1f, false}, {5, 0.87f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gear);
        ShiftTo(r.gear);
        Frames(1);
        EXPECT_EQ(car->currentGear(), r.gear);
        EXPECT_NEAR(sound->settings.wheelsToEngineRatio, 3.7f * r.ratio, 1e-4f);
        EXPECT_FLOAT_EQ(KnobX(), (r.gear + 1) * 10.0f);
        EXPECT_EQ(light->activeSelf(), r.light);
        EXPECT_EQ(sound->gear, r.gear);
        EXPECT_FLOAT_EQ(box->lastGearValue, static_cast<float>(r.gear));
    }
}

TEST_F(GearBoxTest, ShiftingStopsAtFifthAndAtReverse) {
    Build();
    // Five of the eight shifts reach fifth and three do nothing; then six of the nine reach
    // reverse and three do nothing.
    for (int i = 0; i < 8; ++i) box->ShiftUp();
    EXPECT_EQ(GearBox::manuelGear, 5);
    for (int i = 0; i < 9; ++i) box->ShiftDown();
    EXPECT_EQ(GearBox::manuelGear, -1);
}

TEST_F(GearBoxTest, DownFromNeutralIsReverseAndUpFromReverseIsNeutral) {
    Build();
    box->ShiftDown();
    Frames(1);
    EXPECT_EQ(GearBox::manuelGear, -1);
    EXPECT_EQ(car->currentGear(), -1);
    EXPECT_TRUE(light->activeSelf());
    box->ShiftUp();
    Frames(1);
    EXPECT_EQ(GearBox::manuelGear, 0);
    EXPECT_EQ(car->currentGear(), 0);
    EXPECT_FALSE(light->activeSelf());
}

TEST_F(GearBoxTest, WheelOnTheRightUsesTheLeftHandSlotsFromTheStart) {
    // Stored before Build because the side is already settled at the start: the knob is on the
    // mirrored neutral slot before the first shift.
    Prefs::SetInt("control", 1);
    Build();
    EXPECT_FLOAT_EQ(KnobX(), -10.0f);
    box->ShiftUp();
    EXPECT_FLOAT_EQ(KnobX(), -20.0f);
}

// The lever's places are laid out after the level starts (and again when the screen changes
// shape): the knob stands wherever its gear's place ends up, not where the place was at the shift.
TEST_F(GearBoxTest, TheKnobStaysOnItsPlaceWhenThePlaceMovesAfterTheShift) {
    Build();
    box->gearTransforms[1]->SetAnchoredPosition({50, 60});
    // No frame has run since the slot moved, so the knob is carried along by its slot rather than
    // placed again later.
    EXPECT_EQ(KnobAt(), Vec2(50, 60));
    ShiftTo(2);
    box->gearTransforms[3]->SetAnchoredPosition({-70, -30});
    EXPECT_EQ(KnobAt(), Vec2(-70, -30));
}

TEST_F(GearBoxTest, AGearOutsideTheLeverIsOnlyRecorded) {
    Build();
    box->ShiftUp();
    // Gear 7 would need slot 8, and the lever has seven slots. The shift notes the number but
    // leaves first gear selected and the knob on first's slot at 20.
    GearBox::manuelGear = 7;
    box->SimulateShift();
    EXPECT_FLOAT_EQ(box->lastGearValue, 7.0f);
    EXPECT_EQ(car->drive.gearbox.selected, 1);
    EXPECT_FLOAT_EQ(KnobX(), 20.0f);
}

TEST_F(GearBoxTest, DownshiftBrakesForOneSecondOfGameTime) {
    Build();
    box->ShiftUp();
    box->ShiftUp();
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
    box->ShiftDown();
    EXPECT_EQ(car->drive.gearbox.selected, 1);
    EXPECT_GE(car->rollingResistance, 0.22f);
    EXPECT_LT(car->rollingResistance, 0.226f);
    // 0.9 seconds is just inside the brake's second, and 0.2 more takes it past the end, where the
    // resistance drops back to 0.02.
    Seconds(0.9);
    EXPECT_GE(car->rollingResistance, 0.22f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
}

TEST_F(GearBoxTest, PausedTimeDoesNotCountTowardsTheDownshiftBrake) {
    Build();
    box->ShiftUp();
    box->ShiftDown();
    Seconds(0.5);
    Time::SetTimeScale(0);
    Seconds(3);
    EXPECT_GE(car->rollingResistance, 0.22f);
    Time::SetTimeScale(1);
    // This makes 0.9 seconds of game time, so the brake is still on; had the three paused seconds
    // counted, it would have ended long ago.
    Seconds(0.4);
    EXPECT_GE(car->rollingResistance, 0.22f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
}

TEST_F(GearBoxTest, EachDownshiftBrakesForItsOwnFullSecond) {
    Build();
    ShiftTo(3);
    box->ShiftDown();
    Seconds(0.6);
    box->ShiftDown();
    Seconds(0.6);  // the first brake's second is over, the second's is not
    EXPECT_GE(car->rollingResistance, 0.22f);
    Seconds(0.5);
    // A second brake that took the already raised resistance as its starting value would leave
    // about 0.22 behind here.
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
}

TEST_F(GearBoxTest, DenemelerBrakesWithoutShifting) {
    Build();
    box->ShiftUp();
    // Sets off the same brake as a downshift while the gear stays in first.
    box->Denemeler();
    EXPECT_EQ(GearBox::manuelGear, 1);
    EXPECT_GE(car->rollingResistance, 0.22f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
}

// Held in a gear, the car tops out where the engine meets its redline: 1st's 12.6:1 on 0.33 m
// wheels at 7000 rpm is about 69 km/h, and the box never shifts up by itself.
TEST_F(GearBoxTest, FirstGearTopsOutAtTheRedlineAndNeverShiftsItself) {
    Build();
    box->ShiftUp();
    Drive(0, 1, 0, 0);
    Seconds(10);
    EXPECT_EQ(car->currentGear(), 1);
    EXPECT_GT(car->speed(), 60 / 3.6f);
    // The limit also catches an unwanted upshift: second's ratio of 2.1 would let the car run on
    // towards 112 km/h at the same redline.
    EXPECT_LT(car->speed(), 71 / 3.6f);
    EXPECT_GT(car->engineRpm(), 6500);
}

}  // namespace
