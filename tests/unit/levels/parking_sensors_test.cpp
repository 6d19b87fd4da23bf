/*
 * Puts parking sensors on the fixture's car, stands boxes at known gaps from its bumpers and
 * checks the distances, readout text and beep that follow. A negative distance means that nothing
 * is in range. The on/off setting goes through Prefs, which the tests point at a store of their
 * own, and the last test covers the switch that flips it.
 */
#include <gtest/gtest.h>

#include "../vehicle/vehicle_fixture.h"
#include "levels/parking_sensors.h"
#include "platform/audio/audio_source.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "progress/keys.h"

using namespace vd;

namespace {

// The road car on flat ground with the sensors on it and their readout, and walls to back into.
class ParkingSensorsTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Prefs::Use(&store);
    }
    // Prefs holds a pointer to the fixture's store, so it is detached before the store is
    // destroyed.
    void TearDown() override {
        Prefs::Use(nullptr);
        VehicleTest::TearDown();
    }
    // Kept out of SetUp so that a test can write the setting before the sensors start.
    void Build() {
        GameObject* o = world.CreateObject("ParkingSensors", carObject);
        sensors = o->AddComponent<ParkingSensors>();
        sensors->car = carObject->handle();
        sensors->beeper = o->AddComponent<AudioSource>()->HandleAs<AudioSource>();
        GameObject* readout = world.CreateObject("SensorReadout");
        sensors->readout = readout->handle();
        sensors->frontText = world.CreateObject("sensorFront", readout)->AddComponent<Text>()->HandleAs<Text>();
        sensors->rearText = world.CreateObject("sensorRear", readout)->AddComponent<Text>()->HandleAs<Text>();
        Frames(2);
    }
    // A wall across the car's way, `gap` metres clear of the bumper in front (+1) or behind (-1).
    void WallAt(float side, float gap) {
        const Vec3 p = position();
        // The extra 0.25 is half the wall's thickness, so its near face, not its centre, stands at
        // the gap: for 1.2 the centre is 1.45 m past the bumper.
        Box("wall", {p.x, 0.75f, p.z + side * (sensors->halfLength + gap + 0.25f)}, {6, 1.5f, 0.5f});
        Frames(2);
    }
    bool ReadoutShown() { return sensors->readout.get()->activeSelf(); }

    SettingsStore store{""};
    ParkingSensors* sensors = nullptr;
};

}  // namespace

TEST_F(ParkingSensorsTest, EachBumperReadsItsOwnGapAndNothingOutOfRangeShows) {
    Build();
    EXPECT_LT(sensors->frontDistance, 0);
    EXPECT_LT(sensors->rearDistance, 0);
    EXPECT_FALSE(ReadoutShown());
    WallAt(-1, 1.2f);
    EXPECT_NEAR(sensors->rearDistance, 1.2f, 0.1f);
    EXPECT_LT(sensors->frontDistance, 0);
    EXPECT_TRUE(ReadoutShown());
    EXPECT_EQ(sensors->rearText->text(), "1.2 m");
    EXPECT_EQ(sensors->frontText->text(), "-");
    // The rear wall is still standing, so both sides now have something in range.
    WallAt(1, 0.5f);
    EXPECT_NEAR(sensors->frontDistance, 0.5f, 0.1f);
}

TEST_F(ParkingSensorsTest, AnObstacleOffToOneSideOfTheBumperStillCounts) {
    Build();
    const Vec3 p = position();
    // A post in line with the bumper's corner, not its middle.
    Box("post", {p.x + 0.7f, 0.5f, p.z + sensors->halfLength + 0.8f + 0.1f}, {0.2f, 1, 0.2f});
    Frames(2);
    EXPECT_NEAR(sensors->frontDistance, 0.8f, 0.15f);
}

// BeepInterval has three kinds of answer: a positive time between beeps, 0 for a steady tone and a
// negative value for silence.
TEST_F(ParkingSensorsTest, TheBeepQuickensAsTheGapClosesIntoASteadyTone) {
    Build();
    // Starts above the first interval expected, so each gap, the first included, is compared with
    // a longer one.
    float last = 10;
    for (float gap : {2.4f, 1.8f, 1.0f, 0.5f}) {
        const float interval = sensors->BeepInterval(gap);
        EXPECT_GT(interval, 0) << gap;
        EXPECT_LT(interval, last) << gap;
        last = interval;
    }
    EXPECT_EQ(sensors->BeepInterval(0.2f), 0);
    EXPECT_LT(sensors->BeepInterval(3.0f), 0);
    EXPECT_LT(sensors->BeepInterval(-1), 0);
    WallAt(-1, 0.15f);
    EXPECT_TRUE(sensors->steadyTone());
}

TEST_F(ParkingSensorsTest, SwitchedOffInSettingsOrAtSpeedTheyKeepQuiet) {
    Prefs::SetInt(Keys::parkingSensors.name, 0);
    Build();
    WallAt(-1, 0.2f);
    EXPECT_LT(sensors->rearDistance, 0);
    EXPECT_FALSE(ReadoutShown());
    EXPECT_FALSE(sensors->steadyTone());

    Prefs::SetInt(Keys::parkingSensors.name, 1);
    // The sensors started with the setting off, so Start is called again by hand to take up the
    // new value.
    sensors->Start();
    Frames(1);
    EXPECT_TRUE(ReadoutShown());
    // The setting is still on and the readout was showing a frame ago, so what hides it now is the
    // launch.
    Launch(8);
    Frames(1);
    EXPECT_FALSE(ReadoutShown());
    EXPECT_FALSE(sensors->steadyTone());
}

TEST(ParkingSensorsSwitch, ThePressFlipsTheStoredSettingAndItsTick) {
    SettingsStore store{""};
    Prefs::Use(&store);
    World world;
    GameObject* tick = world.CreateObject("sensorsTick");
    auto* sw = world.CreateObject("Settings")->AddComponent<ParkingSensorsSwitch>();
    sw->tick = tick->handle();
    sw->Start();
    EXPECT_TRUE(tick->activeSelf());  // on until the player says otherwise
    sw->ParkingSensors();
    // The fallback passed to GetInt is the opposite of the expected value, here and below, so a
    // press that stored nothing would fail.
    EXPECT_EQ(Prefs::GetInt(Keys::parkingSensors.name, 1), 0);
    EXPECT_FALSE(tick->activeSelf());
    sw->ParkingSensors();
    EXPECT_EQ(Prefs::GetInt(Keys::parkingSensors.name, 0), 1);
    EXPECT_TRUE(tick->activeSelf());
    // The store is a local, so Prefs must let go of it before the test returns.
    Prefs::Use(nullptr);
}
