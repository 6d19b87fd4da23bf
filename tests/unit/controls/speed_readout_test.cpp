#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "../vehicle/vehicle_fixture.h"
#include "controls/button_ic.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "controls/reverse_light.h"
#include "controls/speed_readout.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/ui/widgets.h"

using namespace vd;

namespace {

TEST(SpeedReadoutText, GearsAndSpeedsReadAsTheDriverExpects) {
    struct Gear {
        int gear;
        const char* manual;
    };
    for (Gear g : {Gear{-1, "R"}, Gear{0, "N"}, Gear{1, "1"}, Gear{5, "5"}}) EXPECT_EQ(SpeedReadout::ManualGear(g.gear), g.manual);
    EXPECT_EQ(SpeedReadout::AutomaticGear(true, 3), "R");
    EXPECT_EQ(SpeedReadout::AutomaticGear(false, 3), "D3");
    EXPECT_EQ(SpeedReadout::AutomaticGear(false, -1), "D");
    struct Speed {
        float metresPerSecond;
        const char* shown;
    };
    // Metres per second become whole km/h: 27.78 * 3.6 is 100.008 and shows 100, while 0.1 gives
    // 0.36 and shows 0. Large values stop at 999, and NaN reads as 0.
    const Speed speeds[] = {
        {0, "0"}, {27.78f, "100"}, {-5, "18"},  // reversing shows the speed, not a minus
        {0.1f, "0"}, {1e6f, "999"}, {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Speed& s : speeds) EXPECT_EQ(SpeedReadout::Speed(s.metresPerSecond), s.shown) << s.metresPerSecond;
}

// The road car with the readout's two texts, the D/R handlers and a reversing light.
class SpeedReadoutTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Prefs::Use(&store);
    }
    void TearDown() override {
        // Detached first, because the store is a member of this fixture and dies with it.
        Prefs::Use(nullptr);
        VehicleTest::TearDown();
    }
    void Build(int manuelGear) {
        // Written before the readout and the lamp exist, so the choice of 0 (automatic) or 1
        // (manual) is in place whenever they read it.
        Prefs::SetInt("manuelGear", manuelGear);
        GameObject* canvas = CreateCanvas(world, "Ui");
        buttons = world.CreateObject("InCarButtons", canvas)->AddComponent<button_ic>();
        readout = CreateUiObject(canvas, "SpeedReadout", {})->AddComponent<SpeedReadout>();
        speed = CreateText(&readout->gameObject(), "speedText", {}, "");
        gear = CreateText(&readout->gameObject(), "gearText", {}, "");
        readout->speedText = speed->HandleAs<Text>();
        readout->gearText = gear->HandleAs<Text>();
        readout->car = car->HandleAs<VehicleController>();
        readout->buttons = buttons->HandleAs<button_ic>();
        light = world.CreateObject("reverseLight", carObject);
        // Starts dark, so a lit lamp later can only be the work of the component under test.
        light->SetActive(false);
        auto* lamp = carObject->AddComponent<ReverseLight>();
        lamp->rearLight = light->handle();
        lamp->buttons = buttons->HandleAs<button_ic>();
        Frames(1);
    }
    SettingsStore store{""};
    button_ic* buttons = nullptr;
    SpeedReadout* readout = nullptr;
    Text *speed = nullptr, *gear = nullptr;
    GameObject* light = nullptr;
};

TEST_F(SpeedReadoutTest, AutomaticShowsKmhAndTheGearAndLightsTheReversingLightInR) {
    Build(0);
    Launch(25);
    Frames(1);
    EXPECT_EQ(speed->text(), SpeedReadout::Speed(car->speed()));
    // 25 m/s is 90 km/h. The check above uses the same conversion on both sides; this one pins the
    // unit, with a margor of 2 for speed changed since the launch.
    EXPECT_NEAR(std::stof(speed->text()), 90, 2);
    EXPECT_EQ(gear->text(), SpeedReadout::AutomaticGear(false, car->currentGear()));
    EXPECT_EQ(gear->text().front(), 'D');
    EXPECT_FALSE(light->activeSelf());
    // A tap on the selector's D turns it to R: the letter and the lamp at once, before the car
    // moves backwards; a tap on its R turns it back.
    body().SetVelocity(Vec3(0.0f));
    buttons->Vites_D();
    Frames(1);
    EXPECT_EQ(gear->text(), "R");
    EXPECT_TRUE(light->activeSelf());
    buttons->Vites_R();
    Frames(1);
    EXPECT_FALSE(light->activeSelf());
    // Driven backwards another way (the brake held at a standstill) lights it too.
    Drive(0, -1, 0, 0);
    Frames(5);
    EXPECT_EQ(gear->text(), "R");
    EXPECT_TRUE(light->activeSelf());
}

TEST_F(SpeedReadoutTest, ManualShowsTheLeverAndLeavesTheLampToTheGearbox) {
    Build(1);
    auto* box = carObject->AddComponent<GearBox>();
    Frames(1);
    const std::pair<int, const char*> rows[] = {{-1, "R"}, {0, "N"}, {4, "4"}};
    for (auto [lever, shown] : rows) {
        GearBox::manuelGear = lever;
        box->SimulateShift();
        Frames(1);
        EXPECT_EQ(gear->text(), shown);
        EXPECT_FALSE(light->activeSelf()) << "the gearbox's own lamp, not this one";
    }
    GearBox::manuelGear = 0;
}

// One drivetrain: what the panel reads, what the engine note and rev needle are in and what
// drives the wheels are the same gear at every frame, through the automatic's shifts up under
// full throttle and down under braking, and through the manual lever's shifts.
class OneGearTest : public SpeedReadoutTest {
protected:
    // Frames in which the panel or the sound read another gear than the drivetrain's.
    int Mismatches(int frames) {
        int wrong = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const int g = car->currentGear();
            seen.insert(g);
            const std::string shown = isManual ? SpeedReadout::ManualGear(g) : SpeedReadout::AutomaticGear(false, g);
            if (sound->gear != g || gear->text() != shown) ++wrong;
        }
        return wrong;
    }
    void Build(int manuelGear) {
        isManual = manuelGear != 0;
        SpeedReadoutTest::Build(manuelGear);
        sound = carObject->AddComponent<EngineSound>();
        Frames(1);
    }
    bool isManual = false;
    EngineSound* sound = nullptr;
    std::set<int> seen;
};

TEST_F(OneGearTest, AutomaticThroughItsShiftsUpAndDown) {
    Build(0);
    Drive(0, 1, 0, 0);
    EXPECT_EQ(Mismatches(400), 0);
    Drive(0, 0, 1, 0);
    EXPECT_EQ(Mismatches(150), 0);
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(OneGearTest, ManualLeverShiftsTheDrivetrainItself) {
    Build(1);
    auto* box = carObject->AddComponent<GearBox>();
    Frames(1);
    Drive(0, 1, 0, 0);
    for (int shift = 0; shift < 4; ++shift) {
        box->ShiftUp();
        EXPECT_EQ(Mismatches(100), 0);
        EXPECT_EQ(car->currentGear(), GearBox::manuelGear);
    }
    EXPECT_GT(car->speed(), 46 / 3.6f);  // no top speed of its own beside the gear's
    Drive(0, 0, 1, 0);
    box->ShiftDown();
    EXPECT_EQ(Mismatches(100), 0);
    EXPECT_EQ(car->currentGear(), 3);
    EXPECT_GE(seen.size(), 4u);
    GearBox::manuelGear = 0;
}

TEST(SpeedReadoutColour, TheDigitsSayWhetherTheCarHasTheSpeedAJumpWants) {
    const Vec4 plain{1, 1, 1, 1};
    struct Case {
        float speed, wanted;
        Vec4 colour;
    } cases[] = {
        {12.0f, 0, plain},                           // no jump coming: the plain digits
        {10.5f, 12.0f, SpeedReadout::kTooSlow},      // more than the band short
        {11.2f, 12.0f, SpeedReadout::kOnSpeed},      // within the band either side
        {-12.8f, 12.0f, SpeedReadout::kOnSpeed},     // the digits show no sign, nor does the colour
        {13.5f, 12.0f, SpeedReadout::kTooFast},
    };
    for (const Case& c : cases) {
        Vec4 got = SpeedReadout::SpeedColour(c.speed, c.wanted, 1.0f, plain);
        EXPECT_EQ(got, c.colour) << c.speed << " for " << c.wanted;
    }
}

}  // namespace
